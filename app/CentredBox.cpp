/*
 * Runs modal information boxes and decides where they appear. Two of the three entry points share
 * a helper that widens the box to its title and then moves it over the active window; the third
 * leaves the position to Qt.
 */
#include "app/CentredBox.h"

#include "widgets/TitleWidth.h"
#include "widgets/UiLog.h"

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

void execCentred(QMessageBox &box) {
    fitWidthToTitle(box);
    // The box has not been shown yet, so adjustSize() must come before its size is read for
    // centring. Without an active window it is not moved.
    if (const QWidget *active = QApplication::activeWindow()) {
        box.adjustSize();
        box.move(centredPosition(active->frameGeometry(), box.frameGeometry().size()));
    }
    box.exec();
}

} // namespace

QPoint centredPosition(const QRect &window, const QSize &box) {
    // A window with left edge 100 and width 801 and a box 300 wide give 100 + 400 - 150 = 350.
    // Nothing is clamped, so a larger box starts outside the window.
    return {window.left() + window.width() / 2 - box.width() / 2,
            window.top() + window.height() / 2 - box.height() / 2};
}

void showCentredInformation(const QString &text) {
    qCDebug(lcUi).noquote() << "information box:" << text;
    QMessageBox box(QMessageBox::Information, u"Information"_s, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    execCentred(box);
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
    box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    execCentred(box);
}

void showInformation(const QString &text) {
    qCDebug(lcUi).noquote() << "information box:" << text;
    QMessageBox box(QMessageBox::Information, u"Information"_s, text, QMessageBox::Ok);
    fitWidthToTitle(box);
    box.exec();
}
