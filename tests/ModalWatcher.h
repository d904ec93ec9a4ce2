#pragma once

#include "UnansweredModal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <functional>

// Answers every modal box that opens while it lives: message boxes with their first (or the
// given, or the one of the given caption) button, other dialogs with answerDialog or else
// reject(). Records the texts of the message boxes in order.
class ModalWatcher : public QObject {
public:
    explicit ModalWatcher(QMessageBox::StandardButton answer = QMessageBox::NoButton)
        : mAnswer(answer) {
        ++liveModalWatchers;
        connect(&mTimer, &QTimer::timeout, this, [this] { respond(); });
        mTimer.start(10);
    }
    explicit ModalWatcher(const QString &caption) : ModalWatcher() { mCaption = caption; }
    ~ModalWatcher() override { --liveModalWatchers; }

    QStringList texts;
    QStringList titles;
    QList<QMessageBox::Icon> icons;
    QStringList defaults; // the default button's caption of each message box
    // Answers a dialog that is no message box; false leaves it to reject(). It runs from the
    // dialog's own event loop, so boxes it opens are answered in turn.
    std::function<bool(QDialog &dialog)> answerDialog;
    // Holds a message box open until it is ready (at most 10 s), as a reading person does:
    // what arrives meanwhile goes into it.
    std::function<bool(const QMessageBox &box)> ready;

private:
    void respond() {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            if (ready && !ready(*box)) {
                if (mHeld != box) {
                    mHeld = box;
                    mHeldSince.start();
                }
                if (mHeldSince.elapsed() < 10000)
                    return;
            }
            texts << box->text();
            titles << box->windowTitle();
            icons << box->icon();
            // Captions as read, without the mnemonic's marker.
            defaults << (box->defaultButton() ? caption(*box->defaultButton()) : QString());
            QAbstractButton *button =
                mAnswer != QMessageBox::NoButton ? box->button(mAnswer) : nullptr;
            for (QAbstractButton *b : box->buttons())
                if (!button && !mCaption.isEmpty() && caption(*b) == mCaption)
                    button = b;
            if (!button && !box->buttons().isEmpty())
                button = box->buttons().constFirst();
            if (button)
                button->click();
            else
                box->reject();
        } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            if (!answerDialog) {
                dialog->reject();
            } else if (!mAnswering) {
                mAnswering = true;
                QTimer::singleShot(0, this, [this, dialog = QPointer<QDialog>(dialog)] {
                    if (dialog && !answerDialog(*dialog))
                        dialog->reject();
                    mAnswering = false;
                });
            }
        }
    }

    static QString caption(const QAbstractButton &button) {
        return QString(button.text()).remove(u'&');
    }

    QMessageBox::StandardButton mAnswer;
    QString mCaption;
    bool mAnswering = false;
    QPointer<QMessageBox> mHeld;
    QElapsedTimer mHeldSince;
    QTimer mTimer;
};
