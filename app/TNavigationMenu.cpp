/*
 * Builds a fixed-width column of nested buttons and keeps one of three link lists in front of the
 * other two. The helpers each create one child widget at fixed coordinates inside the parent they
 * are given, so there is no layout, and Qt's parent ownership frees the whole tree with the
 * column. The constructor makes the widgets once and ends in showGroup, which switches active
 * entry, visible list and picture together. No click is connected here; the widgets are public
 * members.
 */
#include "app/TNavigationMenu.h"

#include "widgets/TLinkLabel.h"
#include "views/ProgramIcons.h"
#include "widgets/PVOfficeButton.h"
#include "widgets/PVOfficeScheme.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace {

TPVOfficeButton *panel(PVOfficeScheme scheme, QWidget *parent, const QRect &geometry,
                       const QString &caption = {}) {
    auto *p = new TPVOfficeButton(parent);
    applyPVOfficeScheme(*p, scheme);
    p->setGeometry(geometry);
    p->setCaption(caption);
    return p;
}

QLabel *picture(const QPixmap &pixmap, QWidget *parent, const QRect &frame) {
    auto *label = new QLabel(parent);
    label->setPixmap(pixmap);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(frame);
    // The picture lies on top of a button; without this the label would take the clicks meant for
    // the button under it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QWidget *linkList(QWidget *box, int width) {
    auto *list = new QWidget(box);
    // The list starts at x 26, on the last pixel column of the icon strip (1 to 26), and fills
    // rows 1 to 167 of the 169 pixel high box, which leaves a one pixel border above and below.
    list->setGeometry(26, 1, width, 167);
    // A plain child widget paints no background of its own; filled with white it is opaque and
    // hides what lies behind it.
    list->setAutoFillBackground(true);
    QPalette white = list->palette();
    white.setColor(QPalette::Window, Qt::white);
    list->setPalette(white);
    return list;
}

TLinkLabel *link(const QString &text, QWidget *list, int top) {
    auto *label = new TLinkLabel(text, list);
    QFont font(u"Arial"_s);
    font.setPointSize(8);
    label->setFont(font);
    // Must follow setFont, because the size comes from the text in that font, and no layout would
    // correct it later.
    label->adjustSize();
    label->move(8, top);
    return label;
}

// An entry with its icon box at the left end; the caption's leading blanks leave room for it.
TPVOfficeButton *entry(const QString &caption, const QPixmap &icon, QWidget *column, int top) {
    TPVOfficeButton *button =
        panel(PVOfficeScheme::NavigationEntry, column, QRect(6, top, 179, 25), caption);
    TPVOfficeButton *box = panel(PVOfficeScheme::IconStrip, button, QRect(0, 0, 25, 25));
    // The box covers the left 25 pixels of the entry. Letting the mouse through keeps the entry
    // clickable over its whole width.
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture(icon, box, QRect(2, 2, 20, 20));
    return button;
}

} // namespace

TNavigationMenu::TNavigationMenu(QWidget *parent) : QWidget(parent) {
    setFixedWidth(193);
    // Only the width is final here; resizeEvent gives the column its real height.
    PVOfficeButton30 = panel(PVOfficeScheme::MainColumn, this, rect());

    PVOfficeButton2 = panel(PVOfficeScheme::CaptionBar, PVOfficeButton30, QRect(6, 8, 179, 17),
                            u" Navigationsmenü:"_s);
    PVOfficeButton8 =
        panel(PVOfficeScheme::DialogBackground, PVOfficeButton30, QRect(6, 24, 179, 169));
    PVOfficeButton17 = panel(PVOfficeScheme::IconStrip, PVOfficeButton8, QRect(1, 1, 26, 167));
    Image6 = picture(ProgramIcons::entries(16), PVOfficeButton17, QRect(2, 4, 20, 20));

    // The three lists share one place in the box, so only visibility and stacking order decide
    // which is seen.
    DatenList = linkList(PVOfficeButton8, 151);
    Label1 = link(u"Eintrag hinzufügen"_s, DatenList, 8);
    Label8 = link(u"Eintrag ändern"_s, DatenList, 24);
    Label2 = link(u"Eintrag löschen"_s, DatenList, 40);
    Label30 = link(u"Kommen"_s, DatenList, 64);
    ConfigList = linkList(PVOfficeButton8, 151);
    Label24 = link(u"Datenbankpfad"_s, ConfigList, 8);
    Label5 = link(u"Kategorien"_s, ConfigList, 24);
    Label25 = link(u"Aufschläge"_s, ConfigList, 40);
    Label31 = link(u"Arbeitszeit"_s, ConfigList, 56);
    Label32 = link(u"Sicherung wiederherstellen…"_s, ConfigList, 72);
    HelpList = linkList(PVOfficeButton8, 126);
    Label27 = link(u"Hilfe"_s, HelpList, 8);
    Label29 = link(u"Homepage / Kontakt"_s, HelpList, 24);
    Label28 = link(u"Info"_s, HelpList, 40);

    // Entries are 25 pixels high but 24 apart, so neighbours share a border row: this one covers
    // rows 192 to 216 and the next starts at 216.
    PVOfficeButton1 = entry(u"          Daten"_s, ProgramIcons::entries(16), PVOfficeButton30, 192);
    PVOfficeButton32 =
        entry(u"          Optionen"_s, ProgramIcons::options(16), PVOfficeButton30, 216);
    PVOfficeButton4 = entry(u"          Hilfe"_s, ProgramIcons::help(16), PVOfficeButton30, 240);
    PVOfficeButton34 =
        entry(u"          Programm beenden"_s, ProgramIcons::quit(16), PVOfficeButton30, 264);
    // PVOfficeButton34 has no list to show, so it is no group entry, though it takes the keyboard
    // like the others below.
    for (TPVOfficeButton *group : {PVOfficeButton1, PVOfficeButton32, PVOfficeButton4})
        group->setAccessibleKind(TPVAccessibleKind::GroupEntry);
    for (TPVOfficeButton *button :
         {PVOfficeButton1, PVOfficeButton32, PVOfficeButton4, PVOfficeButton34})
        button->setKeyboardActivatable(true);
    // Has to come last: it uses the group buttons, the lists and Image6, whose pointers are unset
    // until the lines above have run.
    showGroup(Daten);
}

// The group is also the index into both arrays below, so their order must match the enum: Optionen
// is 1 and picks ConfigList and the options picture.
void TNavigationMenu::showGroup(Group group) {
    mActive = group;
    PVOfficeButton1->setActive(group == Daten);
    PVOfficeButton32->setActive(group == Optionen);
    PVOfficeButton4->setActive(group == Hilfe);
    QWidget *lists[] = {DatenList, ConfigList, HelpList};
    // The lists behind are covered anyway; hidden, the Tab key and screen readers skip them.
    for (QWidget *list : lists)
        list->setVisible(list == lists[group]);
    lists[group]->raise();
    const QPixmap pictures[] = {ProgramIcons::entries(16), ProgramIcons::options(16),
                                ProgramIcons::help(16)};
    Image6->setPixmap(pictures[group]);
}

void TNavigationMenu::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    PVOfficeButton30->setGeometry(rect());
}
