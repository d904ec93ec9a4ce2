/*
 * Builds a small borderless window by hand at fixed pixel positions and supplies what the missing
 * frame would have offered: a painted title bar to drag it by, and an "X" or Escape to close it.
 * The constructor lays out the widgets and wires the clicks; showOver() places the window on its
 * first showing. Closing only hides it, so the object and its place on the screen last until the
 * next showOver().
 */
#include "app/TInfoForm.h"

#include "widgets/CentredBox.h"
#include "app/TMainForm.h"
#include "widgets/TLinkLabel.h"
#include "store/TSettings.h"
#include "views/ProgramIcons.h"
#include "widgets/PVOfficeButton.h"
#include "widgets/PVOfficeScheme.h"
#include "widgets/SecondaryWindow.h"
#include "widgets/WindowDrag.h"

#include <QKeyEvent>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// pointSize counts only while pixelSize is 0, as a QFont holds its size in one unit or the other.
// arialBold(0, 21) gives 21 pixels, and its 0 never reaches setPointSize(), which accepts only
// values above zero.
QFont arialBold(int pointSize, int pixelSize = 0) {
    QFont font(u"Arial"_s);
    font.setBold(true);
    if (pixelSize > 0)
        font.setPixelSize(pixelSize);
    else
        font.setPointSize(pointSize);
    return font;
}

TLinkLabel *addressLink(const QString &text, QWidget *parent, int top) {
    auto *link = new TLinkLabel(text, parent);
    QFont font = arialBold(8);
    font.setUnderline(true);
    link->setFont(font);
    // Has to follow setFont(): no layout sizes this label, so its area is measured here from the
    // text in its final font.
    link->adjustSize();
    link->move(120, top);
    return link;
}

} // namespace

TInfoForm::TInfoForm(QWidget *mainWindow)
    : QWidget(mainWindow, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      mMainWindow(mainWindow) {
    makeSecondaryWindow(this);
    setWindowTitle(u"Info"_s);
    setFixedSize(406, 195);

    PVOfficeButton1 = new TPVOfficeButton(this);
    applyPVOfficeScheme(*PVOfficeButton1, PVOfficeScheme::InfoBackground);
    PVOfficeButton1->setGeometry(rect());

    PVOfficeButton9 = new TPVOfficeButton(PVOfficeButton1);
    applyPVOfficeScheme(*PVOfficeButton9, PVOfficeScheme::InfoTitleBar);
    PVOfficeButton9->setGeometry(4, 4, 398, 17);
    PVOfficeButton9->setCaption(u" Info"_s);
    enableWindowDrag(PVOfficeButton9);

    PVOfficeButton3 = new TPVOfficeButton(PVOfficeButton9);
    applyPVOfficeScheme(*PVOfficeButton3, PVOfficeScheme::InfoCloseButton);
    // 398 is the width of the title bar, so the button, 18 pixels wide, starts at 380 and ends
    // flush with the right edge.
    PVOfficeButton3->setGeometry(398 - 18, 0, 18, 17);
    PVOfficeButton3->setCaption(u"X"_s);
    PVOfficeButton3->setAccessibleName(u"Schließen"_s);
    PVOfficeButton3->setKeyboardActivatable(true);

    Image1 = new QLabel(PVOfficeButton1);
    Image1->setGeometry(8, 24, 105, 89);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setPixmap(ProgramIcons::logo(89));

    Label6 = new QLabel(u"Stundix light"_s, PVOfficeButton1);
    Label6->setFont(arialBold(0, 21));
    Label6->adjustSize();
    Label6->move(120, 24);
    Label1 = new QLabel(u"Version 1.01"_s, PVOfficeButton1);
    Label1->setFont(arialBold(8));
    Label1->adjustSize();
    Label1->move(120, 48);
    Label2 = addressLink(TSettings::homePage(), PVOfficeButton1, 80);
    Label3 = addressLink(TSettings::contactMail(), PVOfficeButton1, 96);

    connect(PVOfficeButton3, &TPVOfficeButton::clicked, this, &TInfoForm::PVOfficeButton3Click);
    connect(Label2, &TLinkLabel::clicked, this, &TInfoForm::Label2Click);
    connect(Label3, &TLinkLabel::clicked, this, &TInfoForm::Label3Click);
}

void TInfoForm::showOver() {
    if (!mPlaced) {
        const QPoint at = centredPosition(mMainWindow->frameGeometry(), size());
        // Negative coordinates are raised to 0: centred on a frame that starts at x = -300 and is
        // 882 wide, this window of 406 would start at -62.
        move(std::max(at.x(), 0), std::max(at.y(), 0));
        mPlaced = true;
    }
    showSecondaryWindow(this);
}

void TInfoForm::keyPressEvent(QKeyEvent *event) {
    // Escape closes the window as its "X" does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        PVOfficeButton3->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TInfoForm::PVOfficeButton3Click() {
    // Hidden first, so that the main window then comes to the front with nothing of this window
    // above it.
    hide();
    mMainWindow->show();
    mMainWindow->raise();
    mMainWindow->activateWindow();
}

void TInfoForm::Label2Click() {
    if (!TMainForm::OpenUrl(QUrl(Label2->text())))
        showUnopenedAddress(Label2->text(), false);
}

void TInfoForm::Label3Click() {
    // The label holds the bare address, so the scheme is put in front; QUrl keeps schemes in lower
    // case, which makes the capital M harmless.
    if (!TMainForm::OpenUrl(QUrl(u"Mailto:"_s + Label3->text())))
        showUnopenedAddress(Label3->text(), true);
}
