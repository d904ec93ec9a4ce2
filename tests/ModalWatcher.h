#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

// Answers every modal box that opens while it lives: message boxes with their first (or the
// given, or the one of the given caption) button, other dialogs with reject(). Records the
// texts of the message boxes in order.
class ModalWatcher : public QObject {
public:
    explicit ModalWatcher(QMessageBox::StandardButton answer = QMessageBox::NoButton)
        : mAnswer(answer) {
        connect(&mTimer, &QTimer::timeout, this, [this] { respond(); });
        mTimer.start(10);
    }
    explicit ModalWatcher(const QString &caption) : ModalWatcher() { mCaption = caption; }

    QStringList texts;
    QStringList titles;

private:
    void respond() {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            texts << box->text();
            titles << box->windowTitle();
            QAbstractButton *button =
                mAnswer != QMessageBox::NoButton ? box->button(mAnswer) : nullptr;
            for (QAbstractButton *b : box->buttons())
                if (!button && !mCaption.isEmpty() && b->text() == mCaption)
                    button = b;
            if (!button && !box->buttons().isEmpty())
                button = box->buttons().constFirst();
            if (button)
                button->click();
            else
                box->reject();
        } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            dialog->reject();
        }
    }

    QMessageBox::StandardButton mAnswer;
    QString mCaption;
    QTimer mTimer;
};
