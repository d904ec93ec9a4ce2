/*
 * Shows the program's modal message boxes and waits for the answer. Those with the active window
 * as parent go through execCentred, which fits the width to the title and centres the box over
 * that window; showInformation has no parent and leaves the placement to Qt.
 */
#include "widgets/CentredBox.h"

#include "widgets/TitleWidth.h"
#include "widgets/UiLog.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

int execCentred(QMessageBox &box) {
    fitWidthToTitle(box);
    // Without an active window there is nothing to centre on, and Qt places the box.
    if (const QWidget *active = QApplication::activeWindow()) {
        // The box is not shown yet, so it has to be laid out before its size can be used.
        box.adjustSize();
        box.move(centredPosition(active->frameGeometry(), box.frameGeometry().size()));
    }
    return box.exec();
}

} // namespace

QPoint centredPosition(const QRect &window, const QSize &box) {
    // A window at 100 with width 800 and a box of 300 give 100 + 400 - 150 = 350. A box larger
    // than the window starts outside it.
    return {window.left() + window.width() / 2 - box.width() / 2,
            window.top() + window.height() / 2 - box.height() / 2};
}

void informationBox(const QString &text) {
    qCDebug(lcUi).noquote() << "information box:" << text;
    QMessageBox box(QMessageBox::Information, u"Information"_s, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.button(QMessageBox::Ok)->setText(u"OK"_s);
    execCentred(box);
}

bool confirmationBox(const QString &text, DefaultAnswer answer) {
    QMessageBox box(QMessageBox::Question, u"Bestätigen"_s, text,
                    QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
    box.button(QMessageBox::Yes)->setText(u"&Ja"_s);
    box.button(QMessageBox::No)->setText(u"&Nein"_s);
    box.setDefaultButton(answer == DefaultAnswer::Yes ? QMessageBox::Yes : QMessageBox::No);
    // Closing the box or pressing Escape counts as No.
    return execCentred(box) == QMessageBox::Yes;
}

void showUnopenedAddress(const QString &address, bool mail) {
    const QString text = (mail ? u"Es ist kein E-Mail-Programm eingerichtet, das die Adresse "
                                 u"öffnen kann. Sie lautet:\n\n%1"_s
                               : u"Es ist kein Webbrowser eingerichtet, der die Adresse öffnen "
                                 u"kann. Sie lautet:\n\n%1"_s)
                             .arg(address);
    qCWarning(lcUi).noquote() << "address not opened:" << address;
    QMessageBox box(QMessageBox::Information, u"Information"_s, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    // Lets the user select and copy the address.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    execCentred(box);
}

void showInformation(const QString &text) {
    qCDebug(lcUi).noquote() << "information box:" << text;
    QMessageBox box(QMessageBox::Information, u"Information"_s, text, QMessageBox::Ok);
    fitWidthToTitle(box);
    box.exec();
}
