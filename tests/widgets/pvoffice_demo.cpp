// Shows one panel of every scheme in the places the windows use them, some with the pointer
// over them or active, to judge the look by eye.

#include "widgets/PVOfficeButton.h"
#include "widgets/PVOfficeScheme.h"
#include "widgets/WindowDrag.h"

#include <QApplication>
#include <QComboBox>
#include <QEnterEvent>
#include <QLabel>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

// The parent owns the panel. The scheme is applied first, so geometry and caption given here stand
// whatever the scheme sets. Callers go on with setActive, setEnabled or pointerOver on the result.
TPVOfficeButton *panel(QWidget *parent, PVOfficeScheme scheme, QRect geometry,
                       const QString &caption = {}) {
    auto *p = new TPVOfficeButton(parent);
    applyPVOfficeScheme(*p, scheme);
    p->setGeometry(geometry);
    p->setCaption(caption);
    return p;
}

// Sends an enter event with no leave event after it, so the panel keeps its hovered look without a
// real pointer. The local position comes from the panel's width, so the geometry must be set
// before. The window and screen positions are mere fillers.
void pointerOver(TPVOfficeButton *p) {
    QEnterEvent event(QPointF(p->width() - 2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(p, &event);
}

QLabel *picture(QWidget *parent, QColor color) {
    QPixmap pixmap(20, 20);
    // A new pixmap has undefined content, so it is cleared before the circle is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(color);
    painter.setPen(Qt::white);
    painter.drawEllipse(2, 2, 16, 16);
    // The painter must let go of the pixmap before the label takes it.
    painter.end();
    auto *label = new QLabel(parent);
    label->setPixmap(pixmap);
    // Centred once from the parent's present size, which must be final by now: in a strip of 25
    // pixels the picture starts at (25 - 20) / 2 = 2.
    label->setGeometry((parent->width() - 20) / 2, (parent->height() - 20) / 2, 20, 20);
    return label;
}

// Builds the entry, an icon strip on its left end and the picture in that. The state is chosen by
// caption: "Daten" is active, "Optionen" is hovered, the others stay plain.
void navigationEntry(QWidget *parent, int y, const QString &caption, QColor icon) {
    TPVOfficeButton *entry =
        panel(parent, PVOfficeScheme::NavigationEntry, {8, y, 179, 25}, caption);
    TPVOfficeButton *strip = panel(entry, PVOfficeScheme::IconStrip, {0, 0, 25, 25});
    picture(strip, icon);
    // The captions begin with blanks that keep the text clear of the icon strip, so they are
    // trimmed before comparing.
    if (caption.trimmed() == u"Daten"_s) {
        entry->setActive(true);
    } else if (caption.trimmed() == u"Optionen"_s) {
        pointerOver(entry);
    }
}

} // namespace

// Positions are relative to the parent panel, so moving a column moves all it holds. The window
// owns the whole tree and is destroyed before the application object.
int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle(u"Gradient panels"_s);
    window.resize(1000, 700);

    // Main window: side column with navigation, content column with tabs and bars.
    TPVOfficeButton *side = panel(&window, PVOfficeScheme::MainColumn, {0, 0, 195, 700});
    panel(side, PVOfficeScheme::CaptionBar, {8, 8, 179, 20}, u" Navigationsmenü:"_s);
    TPVOfficeButton *menuBox = panel(side, PVOfficeScheme::DialogBackground, {8, 27, 179, 120});
    panel(menuBox, PVOfficeScheme::IconStrip, {0, 0, 26, 120});
    auto *link = new QLabel(u"Eintrag hinzufügen"_s, menuBox);
    // Starts at 34, to the right of the strip, which is 26 wide.
    link->move(34, 10);
    navigationEntry(side, 160, u"          Daten"_s, Qt::darkGreen);
    navigationEntry(side, 190, u"          Optionen"_s, Qt::darkBlue);
    navigationEntry(side, 220, u"          Hilfe"_s, Qt::darkYellow);
    navigationEntry(side, 250, u"          Programm beenden"_s, Qt::darkRed);

    // Begins where the side column ends; 195 + 805 fills the window's width of 1000.
    TPVOfficeButton *content = panel(&window, PVOfficeScheme::MainColumn, {195, 0, 805, 330});
    TPVOfficeButton *tabs = panel(content, PVOfficeScheme::CaptionBar, {8, 8, 789, 22});
    panel(tabs, PVOfficeScheme::ViewTabFirst, {4, 2, 129, 20}, u"Zeitraumübersicht"_s)
        ->setActive(true);
    panel(tabs, PVOfficeScheme::ViewTabSecond, {135, 2, 161, 20}, u"Abrechnungsübersicht"_s);
    // Same scheme and caption as the tab before it, so the two differ by the pointer alone.
    TPVOfficeButton *hoveredTab =
        panel(tabs, PVOfficeScheme::ViewTabSecond, {298, 2, 161, 20}, u"Abrechnungsübersicht"_s);
    pointerOver(hoveredTab);
    TPVOfficeButton *filter =
        panel(content, PVOfficeScheme::FilterBar, {8, 36, 789, 41}, u" Zeitraum:"_s);
    auto *mode = new QComboBox(filter);
    mode->addItems({u"Monat"_s, u"Tag"_s, u"Jahr"_s});
    mode->setGeometry(90, 10, 100, 21);
    // The three tool buttons show the plain, the hovered and the active state side by side.
    panel(filter, PVOfficeScheme::ToolButton, {700, 9, 25, 22}, u"A"_s)
        ->setToolTip(u"Aktualisieren"_s);
    TPVOfficeButton *print = panel(filter, PVOfficeScheme::ToolButton, {730, 9, 25, 22}, u"D"_s);
    print->setToolTip(u"Drucken"_s);
    pointerOver(print);
    panel(filter, PVOfficeScheme::ToolButton, {760, 9, 25, 22}, u"X"_s)->setActive(true);
    TPVOfficeButton *sum = panel(content, PVOfficeScheme::SumBar, {8, 83, 789, 20});
    auto *sumText = new QLabel(u"Gesamt: 123:45"_s, sum);
    sumText->move(6, 3);
    panel(content, PVOfficeScheme::FilterBar, {8, 110, 789, 16}, u" Bemerkungen"_s);

    // Entry editor: background, title bar that drags the window, command buttons.
    TPVOfficeButton *dialog =
        panel(&window, PVOfficeScheme::DialogBackground, {210, 350, 380, 150});
    TPVOfficeButton *title =
        panel(dialog, PVOfficeScheme::CaptionBar, {0, 0, 380, 20}, u" Neuer Eintrag"_s);
    enableWindowDrag(title);
    // Four buttons of one scheme follow: plain, hovered, active and disabled.
    panel(dialog, PVOfficeScheme::CommandButton, {10, 120, 89, 20}, u"Speichern"_s);
    TPVOfficeButton *cancel =
        panel(dialog, PVOfficeScheme::CommandButton, {105, 120, 89, 20}, u"Abbrechen"_s);
    pointerOver(cancel);
    panel(dialog, PVOfficeScheme::CommandButton, {200, 120, 81, 20}, u"deaktivieren"_s)
        ->setActive(true);
    panel(dialog, PVOfficeScheme::CommandButton, {290, 120, 81, 20}, u"Hinzufügen"_s)
        ->setEnabled(false);

    TPVOfficeButton *surcharges =
        panel(&window, PVOfficeScheme::DialogBackground, {210, 520, 380, 150});
    panel(surcharges, PVOfficeScheme::SurchargeCaptionBar, {0, 0, 380, 20}, u" Aufschläge"_s);
    panel(surcharges, PVOfficeScheme::CommandButton, {290, 120, 81, 20}, u"Schließen"_s);

    // Info window: title bar with its close button, one with the pointer over it.
    TPVOfficeButton *info = panel(&window, PVOfficeScheme::InfoBackground, {610, 350, 360, 150});
    TPVOfficeButton *infoTitle =
        panel(info, PVOfficeScheme::InfoTitleBar, {0, 0, 360, 17}, u" Info"_s);
    // 342 + 18 = 360 puts this button flush with the right end of the title bar; the second one
    // stands beside it for comparison.
    panel(infoTitle, PVOfficeScheme::InfoCloseButton, {342, 0, 18, 17}, u"X"_s);
    // The effect is switched on before the enter event arrives below.
    panel(infoTitle, PVOfficeScheme::InfoCloseButton, {322, 0, 18, 17}, u"X"_s)
        ->setMouseOverEffect(true);
    // Children are listed in the order they were made, so the last is the button at 322. Adding
    // another button to this title bar would move the pointer to that one.
    pointerOver(infoTitle->findChildren<TPVOfficeButton *>().last());
    auto *about = new QLabel(u"Stundix Light 1.0"_s, info);
    about->move(12, 40);

    window.show();
    return QApplication::exec();
}
