#include "app/CentredBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

using namespace Qt::StringLiterals;

QPoint centredPosition(const QRect &window, const QSize &box) {
    return {window.left() + window.width() / 2 - box.width() / 2,
            window.top() + window.height() / 2 - box.height() / 2};
}

void showCentredInformation(const QString &text) {
    QMessageBox box(QMessageBox::Information, u"Information"_s, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    if (const QWidget *active = QApplication::activeWindow()) {
        box.adjustSize();
        box.move(centredPosition(active->frameGeometry(), box.frameGeometry().size()));
    }
    box.exec();
}

void showInformation(const QString &text) {
    QMessageBox box(QMessageBox::Information, u"Information"_s, text, QMessageBox::Ok);
    box.exec();
}
