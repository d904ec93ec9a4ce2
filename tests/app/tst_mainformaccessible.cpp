/*
 * Checks how the main window and the info window present themselves to a screen reader and to the
 * keyboard: roles, names, states, actions, Tab order and page switching. Every test builds its own
 * Run, which prepares settings and a database, starts the program on them and replaces menu
 * commands with recorders, so a test can read what a key or a press set off. Tests that send keys
 * call activate() first, because Qt reports a focus widget only while a window is active. The
 * table-driven tests name a control by text, and Run::control turns that text into the widget.
 */
#include "../AccessibleTree.h"
#include "../ActiveWindow.h"
#include "../FixedClock.h"
#include "../SettingsScopes.h"
#include "../TempDatabase.h"
#include "app/TInfoForm.h"
#include "app/TMainForm.h"
#include "app/TNavigationMenu.h"
#include "app/TProgram.h"
#include "rules/TimeArithmetic.h"
#include "store/TSettings.h"
#include "views/TPeriodOverview.h"
#include "views/TSettlementOverview.h"
#include "widgets/PVDBGrid.h"
#include "widgets/PVOfficeButton.h"
#include "widgets/TLinkLabel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QStackedWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The program on a database with one entry of eight hours in March 2026, each menu command
// counted instead of run.
struct Run {
    // The order of these members matters: they are destroyed in reverse, so the program goes
    // before the database and the settings it was started on.
    SettingsScopes settings;
    TempDatabase db;
    std::unique_ptr<TProgram> program;
    // Both forms belong to program; these pointers are borrowed and are valid only as long as it
    // lives.
    TMainForm *form = nullptr;
    TInfoForm *info = nullptr;
    // The recorded command names in the order of the calls, empty until a handler runs.
    QStringList commands;

    Run() {
        // The path has to be set before TProgram is built, since its constructor is given the
        // clock but no folder.
        TSettings::setDbPath(db.folder());
        const double datum = valueFromDate(QDate(2026, 3, 2));
        // Times are fractions of a day: 8:00 is 8/24, 16:00 is 16/24, and the total is 8/24. The
        // date parts are written by hand and must agree with datum: 2 March 2026 is a Monday in
        // week 10, and Monday is 2 when Sunday counts as 1.
        db.exec(u"INSERT INTO Daten (Datum, Von, Bis, Gesamt, KW, Tag, Monat, Jahr, Wochentag, "
                u"Aufschlag) VALUES (?, ?, ?, ?, 10, 2, 3, 2026, 2, '0,00')"_s,
                {datum, 8.0 / 24, 16.0 / 24, 8.0 / 24});
        // Gives both overviews the year of the entry; totalsThroughTheColumnTitles expects 08:00
        // on both pages.
        db.exec(u"UPDATE Ansicht SET DeckAnzeige = 2, DeckJahr = '2026', AbrechAnzeige = 1, "
                u"AbrechJahr = '2026'"_s);
        program = std::make_unique<TProgram>(fixedClock());
        form = &program->mainForm();
        info = &program->infoForm();
        // Builds a handler that holds its own copy of the name, since the parameter is gone once
        // counted returns. The handler also holds this, so a Run has to stay at the address where
        // it was built.
        const auto counted = [this](const QString &name) {
            return [this, name] {
                commands << name;
            };
        };
        // Assigned after the program is built, so that these handlers replace whatever its
        // constructor may have put there.
        form->addEntry = counted(u"add"_s);
        form->changeEntry = counted(u"change"_s);
        form->deleteEntry = counted(u"delete"_s);
        form->openCategoryList = counted(u"categories"_s);
        form->openSurcharges = counted(u"surcharges"_s);
        form->printPeriod = counted(u"printPeriod"_s);
        form->printSettlement = counted(u"printSettlement"_s);
        form->show();
        // Lets the events caused by show() run before a test looks at the window.
        QCoreApplication::processEvents();
    }

    // Gives false when the window does not become active, so callers wrap it in QVERIFY. Without
    // an active window QApplication::focusWidget() is null and the key tests would have no target.
    bool activate() {
        form->activateWindow();
        return waitForActiveWindow(form);
    }

    TNavigationMenu &menu() const { return *form->Panel1; }

    // Finds a widget by the name used in the test rows, which hold text because they are filled
    // before a Run exists. The prefix "Info." keeps Label2 of the info window apart from Label2 of
    // the menu. A new row for another control needs an entry here as well.
    QWidget *control(const QString &name) const {
        const TNavigationMenu &m = menu();
        QHash<QString, QWidget *> controls;
        controls.insert(u"Label1"_s, m.Label1);
        controls.insert(u"Label8"_s, m.Label8);
        controls.insert(u"Label2"_s, m.Label2);
        controls.insert(u"Label30"_s, m.Label30);
        controls.insert(u"Label24"_s, m.Label24);
        controls.insert(u"Label5"_s, m.Label5);
        controls.insert(u"Label25"_s, m.Label25);
        controls.insert(u"Label31"_s, m.Label31);
        controls.insert(u"Label32"_s, m.Label32);
        controls.insert(u"Label27"_s, m.Label27);
        controls.insert(u"Label29"_s, m.Label29);
        controls.insert(u"Label28"_s, m.Label28);
        controls.insert(u"PVOfficeButton1"_s, m.PVOfficeButton1);
        controls.insert(u"PVOfficeButton32"_s, m.PVOfficeButton32);
        controls.insert(u"PVOfficeButton4"_s, m.PVOfficeButton4);
        controls.insert(u"PVOfficeButton34"_s, m.PVOfficeButton34);
        controls.insert(u"PVOfficeButton87"_s, form->PVOfficeButton87);
        controls.insert(u"PVOfficeButton88"_s, form->PVOfficeButton88);
        controls.insert(u"PVOfficeButton89"_s, form->PVOfficeButton89);
        controls.insert(u"PVOfficeButton90"_s, form->PVOfficeButton90);
        controls.insert(u"PVOfficeButton91"_s, form->PVOfficeButton91);
        controls.insert(u"PVOfficeButton13"_s, form->TabSheet2->PVOfficeButton13);
        controls.insert(u"ComboBox2"_s, form->TabSheet2->ComboBox2);
        controls.insert(u"PVDBGrid1"_s, form->TabSheet2->PVDBGrid1);
        controls.insert(u"PVDBGrid2"_s, form->TabSheet1->PVDBGrid2);
        controls.insert(u"Info.PVOfficeButton3"_s, info->PVOfficeButton3);
        controls.insert(u"Info.Label2"_s, info->Label2);
        controls.insert(u"Info.Label3"_s, info->Label3);
        // A name without an entry gives nullptr, which controls() checks before it uses the
        // widget.
        return controls.value(name);
    }

    // Picks the window whose accessible tree is searched for the control. The cast gives both
    // branches a common type, as pointers to the two forms do not convert to each other.
    QWidget *windowOf(const QString &name) const {
        return name.startsWith(u"Info."_s) ? static_cast<QWidget *>(info) : form;
    }
};

// The names of the focus chain from the focused widget on, Tab pressed count times.
QStringList tabChain(const Run &run, int count, const QStringList &names) {
    // The caller must have activated the window and set the focus, as the first name is that of
    // the widget focused on entry. A widget outside names is recorded as "?", so a stray stop
    // shows up in the comparison.
    QStringList chain;
    for (int i = 0; i < count; ++i) {
        QWidget *focused = QApplication::focusWidget();
        QString name = u"?"_s;
        for (const QString &candidate : names)
            if (run.control(candidate) == focused)
                name = candidate;
        // Recorded before Tab is pressed: three names take three presses, and the focus ends one
        // step past the third.
        chain << name;
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    return chain;
}

} // namespace

// Lets the two enums serve as column types, the role in controls_data and the key in
// keysActivate_data. The macro specialises a Qt template and so has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(QAccessible::Role)
Q_DECLARE_METATYPE(Qt::Key)

class TestMainFormAccessible : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs these slots as tests. A slot ending in _data is no test itself: it fills the
    // rows for the slot of the same name, which then runs once for each row, here with a new Run
    // each time.
    void windowRoles();
    void controls_data();
    void controls();
    void groupEntryStates();
    void tabStates();
    void pagesByKeyboard();
    void menuTabOrder();
    void menuTabOrderFollowsTheGroup();
    void keysActivate_data();
    void keysActivate();
    void pressActions_data();
    void pressActions();
    void totalsThroughTheColumnTitles();
    void infoWindowClosesWithEscape();
};

// The info window is queried without being opened, so its role and title have to be in place
// before it is first shown.
void TestMainFormAccessible::windowRoles() {
    Run run;
    QAccessibleInterface *main = QAccessible::queryAccessibleInterface(run.form);
    QCOMPARE(main->role(), QAccessible::Window);
    QCOMPARE(main->text(QAccessible::Name), u"Stundix Light"_s);
    QAccessibleInterface *info = QAccessible::queryAccessibleInterface(run.info);
    QCOMPARE(info->role(), QAccessible::Dialog);
    QCOMPARE(info->text(QAccessible::Name), u"Info"_s);
}

void TestMainFormAccessible::controls_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("focusable");
    QTest::addColumn<QStringList>("actions");

    // The order counts, because controls() compares the whole list with what the control reports.
    const QStringList press{QAccessibleActionInterface::pressAction(),
                            QAccessibleActionInterface::setFocusAction()};
    // The control's name serves twice, as the row title in the test log and as the key for
    // Run::control.
    const auto link = [&](const char *control, const QString &name) {
        QTest::newRow(control) << QString::fromLatin1(control) << QAccessible::Link << name << true
                               << press;
    };
    link("Label1", u"Eintrag hinzufügen"_s);
    link("Label8", u"Eintrag ändern"_s);
    link("Label2", u"Eintrag löschen"_s);
    link("Label24", u"Datenbankpfad"_s);
    link("Label5", u"Kategorien"_s);
    link("Label25", u"Aufschläge"_s);
    link("Label27", u"Hilfe"_s);
    link("Label29", u"Homepage / Kontakt"_s);
    link("Label28", u"Info"_s);
    // Takes the role as a parameter because PVOfficeButton87 shares the class of the buttons but
    // has to be announced as a page tab.
    const auto button = [&](const char *control, QAccessible::Role role, const QString &name) {
        QTest::newRow(control) << QString::fromLatin1(control) << role << name << true << press;
    };
    button("PVOfficeButton1", QAccessible::Button, u"Daten"_s);
    button("PVOfficeButton32", QAccessible::Button, u"Optionen"_s);
    button("PVOfficeButton4", QAccessible::Button, u"Hilfe"_s);
    button("PVOfficeButton34", QAccessible::Button, u"Programm beenden"_s);
    button("PVOfficeButton87", QAccessible::PageTab, u"Zeitraumübersicht"_s);
    // The tab strip is one stop of the Tab key, the tab of the page shown; the arrow keys go on.
    QTest::newRow("PVOfficeButton88")
        << u"PVOfficeButton88"_s << QAccessible::PageTab << u"Abrechnungsübersicht"_s << false
        << QStringList{QAccessibleActionInterface::pressAction()};
    button("PVOfficeButton13", QAccessible::Button, u"Aktualisieren"_s);
    button("Info.PVOfficeButton3", QAccessible::Button, u"Schließen"_s);
    // The expected names of these two links are read from TSettings, so the rows follow a change
    // of the addresses there.
    QTest::newRow("Info.Label2") << u"Info.Label2"_s << QAccessible::Link << TSettings::homePage()
                                 << true << press;
    QTest::newRow("Info.Label3") << u"Info.Label3"_s << QAccessible::Link
                                 << TSettings::contactMail() << true << press;
    QTest::newRow("ComboBox2") << u"ComboBox2"_s << QAccessible::ComboBox << u"Anzeige"_s << true
                               << QStringList{QAccessibleActionInterface::showMenuAction(),
                                              QAccessibleActionInterface::pressAction(),
                                              QAccessibleActionInterface::setFocusAction()};
    // The grids offer no press action, only the focus.
    QTest::newRow("PVDBGrid1") << u"PVDBGrid1"_s << QAccessible::Table << u"Einträge"_s << true
                               << QStringList{QAccessibleActionInterface::setFocusAction()};
    QTest::newRow("PVDBGrid2") << u"PVDBGrid2"_s << QAccessible::Table << u"Abrechnung"_s << true
                               << QStringList{QAccessibleActionInterface::setFocusAction()};
}

void TestMainFormAccessible::controls() {
    QFETCH(QString, control);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(bool, focusable);
    QFETCH(QStringList, actions);
    Run run;
    QWidget *widget = run.control(control);
    QVERIFY(widget);
    // An interface can be queried for a widget even if no path leads to it, so the search from the
    // window down is a check of its own. It is not a check of visibility: Label24 passes here
    // although its group is not in front at the start.
    QVERIFY(inAccessibleTree(run.windowOf(control), widget));
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    QCOMPARE(accessible->role(), role);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    // The state flags are one-bit fields; bool() gives both sides of the comparison the same type.
    QCOMPARE(bool(accessible->state().focusable), focusable);
    QCOMPARE(accessible->actionInterface()->actionNames(), actions);
}

void TestMainFormAccessible::groupEntryStates() {
    Run run;
    TNavigationMenu &menu = run.menu();
    // Asks anew at each call, because state() returns a copy that does not follow later changes.
    const auto state = [](QWidget *entry) {
        return QAccessible::queryAccessibleInterface(entry)->state();
    };
    // The signal is emitted directly, so this test needs neither an active window nor the focus.
    emit menu.PVOfficeButton4->clicked();
    for (TPVOfficeButton *entry :
         {menu.PVOfficeButton1, menu.PVOfficeButton32, menu.PVOfficeButton4}) {
        QVERIFY(state(entry).checkable);
        // The entries behave like a radio group: after the click on PVOfficeButton4 it alone is
        // checked, and the entry in front before has lost its mark.
        QCOMPARE(bool(state(entry).checked), entry == menu.PVOfficeButton4);
    }
    // This button ends the program and stands for no group, so it must not be announced as
    // something that can be checked.
    QVERIFY(!state(menu.PVOfficeButton34).checkable);
    QVERIFY(!state(menu.PVOfficeButton34).checked);
    // Only the links of the group in front are shown to the reader.
    for (QWidget *link : {static_cast<QWidget *>(menu.Label1), static_cast<QWidget *>(menu.Label24),
                          static_cast<QWidget *>(menu.Label27)})
        QCOMPARE(bool(state(link).invisible), link != menu.Label27);
}

void TestMainFormAccessible::tabStates() {
    Run run;
    // Page tabs report the page shown through the selected flag, unlike the group entries, which
    // use checked.
    const auto selected = [](QWidget *tab) {
        return bool(QAccessible::queryAccessibleInterface(tab)->state().selected);
    };
    QVERIFY(selected(run.form->PVOfficeButton87));
    QVERIFY(!selected(run.form->PVOfficeButton88));
    emit run.form->PVOfficeButton88->clicked();
    QVERIFY(!selected(run.form->PVOfficeButton87));
    QVERIFY(selected(run.form->PVOfficeButton88));
}

// As in a tab widget: Ctrl+Tab from a field, Ctrl+PgDown and Ctrl+PgUp round the pages, and on
// the tab strip, one Tab stop, the arrow keys, Home and End; the focus follows the tab.
void TestMainFormAccessible::pagesByKeyboard() {
    Run run;
    QVERIFY(run.activate());
    TMainForm &form = *run.form;
    const QList<TPVOfficeButton *> tabs = {form.PVOfficeButton87, form.PVOfficeButton88,
                                           form.PVOfficeButton89, form.PVOfficeButton90};
    // Reads the index from the page control itself, so the checks do not rely on the state of the
    // tabs.
    const auto shown = [&form] {
        return form.PageControl1->currentIndex();
    };
    // Sends the key to whatever holds the focus at that moment, so each press starts where the one
    // before left it. The steps below therefore depend on their order.
    const auto press = [](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    };
    // Starts in a field of page 0, so that the page keys are tried away from the tab strip.
    form.TabSheet2->Edit1->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(shown(), 1);
    QVERIFY(tabs[1]->Active() && !tabs[0]->Active());
    press(Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(shown(), 2);
    press(Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(shown(), 1);
    // In a list Ctrl+Tab leaves the list; from a field it goes to the page before.
    form.TabSheet1->Edit2->setFocus(Qt::TabFocusReason);
    // Qt reports Shift+Tab as Key_Backtab with the Shift modifier still set, so both are sent
    // here.
    press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(shown(), 0);
    // Ctrl+PgUp wraps from page 0 to the last page, and Ctrl+PgDown then wraps back to 0. The
    // arrow keys on the strip do not wrap.
    press(Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(shown(), form.PageControl1->count() - 1);
    press(Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(shown(), 0);
    // Only the tab of the page shown takes the Tab key.
    for (TPVOfficeButton *tab : tabs)
        QCOMPARE(tab->focusPolicy(), tab == tabs[0] ? Qt::TabFocus : Qt::NoFocus);
    tabs[0]->setFocus(Qt::TabFocusReason);
    // The Tab stop moves along with the page: tab 1 gains the focus and the Tab policy, and tab 0
    // loses both.
    press(Qt::Key_Right);
    QCOMPARE(shown(), 1);
    QCOMPARE(QApplication::focusWidget(), tabs[1]);
    QCOMPARE(tabs[1]->focusPolicy(), Qt::TabFocus);
    QCOMPARE(tabs[0]->focusPolicy(), Qt::NoFocus);
    press(Qt::Key_End);
    QCOMPARE(shown(), form.PageControl1->count() - 1);
    press(Qt::Key_Down); // no wrapping at the end
    QCOMPARE(shown(), form.PageControl1->count() - 1);
    press(Qt::Key_Home);
    QCOMPARE(shown(), 0);
    QCOMPARE(QApplication::focusWidget(), tabs[0]);
    // No wrapping at the start either: page 0 stays.
    press(Qt::Key_Left);
    QCOMPARE(shown(), 0);
    // A single Tab has to leave the strip, as the other tabs do not take the Tab key.
    press(Qt::Key_Tab);
    QVERIFY(!tabs.contains(QApplication::focusWidget()));
}

void TestMainFormAccessible::menuTabOrder() {
    Run run;
    QVERIFY(run.activate());
    run.menu().Label1->setFocus(Qt::TabFocusReason);
    // One stop for the tab strip: the tab of the page shown.
    const QStringList expected{u"Label1"_s,          u"Label8"_s,           u"Label2"_s,
                               u"Label30"_s,         u"PVOfficeButton1"_s,  u"PVOfficeButton32"_s,
                               u"PVOfficeButton4"_s, u"PVOfficeButton34"_s, u"PVOfficeButton87"_s,
                               u"ComboBox2"_s,       u"PVOfficeButton13"_s};
    // The list serves both as the names to look up and as the expected result. The other tabs are
    // not in it, so a stop on one of them would appear as "?".
    QCOMPARE(tabChain(run, int(expected.size()), expected), expected);
}

void TestMainFormAccessible::menuTabOrderFollowsTheGroup() {
    Run run;
    QVERIFY(run.activate());
    run.menu().PVOfficeButton32->setFocus(Qt::TabFocusReason);
    // Space on a group entry has to bring its group to the front, just as a click does.
    QTest::keyClick(run.menu().PVOfficeButton32, Qt::Key_Space);
    // Checked before the focus moves on, because a hidden widget does not take the focus until it
    // is shown.
    QCOMPARE(run.menu().activeGroup(), TNavigationMenu::Optionen);
    run.menu().Label24->setFocus(Qt::TabFocusReason);
    // Ends with the first group button to show that Tab goes there straight from Label32, past the
    // links of the other groups.
    const QStringList expected{u"Label24"_s, u"Label5"_s,  u"Label25"_s,
                               u"Label31"_s, u"Label32"_s, u"PVOfficeButton1"_s};
    QCOMPARE(tabChain(run, int(expected.size()), expected), expected);
}

void TestMainFormAccessible::keysActivate_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<QString>("command");

    // The three rows cover Space, Return on the main keyboard and Enter on the keypad, which Qt
    // reports as different keys.
    QTest::newRow("add, Space") << u"Label1"_s << Qt::Key_Space << u"add"_s;
    QTest::newRow("change, Return") << u"Label8"_s << Qt::Key_Return << u"change"_s;
    QTest::newRow("delete, Enter") << u"Label2"_s << Qt::Key_Enter << u"delete"_s;
    // An empty command means that nothing may be recorded: a letter does not activate a link, and
    // the refresh button is no menu command.
    QTest::newRow("add, letter") << u"Label1"_s << Qt::Key_A << QString();
    QTest::newRow("refresh button") << u"PVOfficeButton13"_s << Qt::Key_Space << QString();
}

void TestMainFormAccessible::keysActivate() {
    QFETCH(QString, control);
    QFETCH(Qt::Key, key);
    QFETCH(QString, command);
    Run run;
    QVERIFY(run.activate());
    QWidget *widget = run.control(control);
    widget->setFocus(Qt::TabFocusReason);
    // Makes sure that the control takes the focus at all; keyClick would send the key to the
    // widget even without it.
    QCOMPARE(QApplication::focusWidget(), widget);
    QTest::keyClick(widget, key);
    // Compares the whole list, so a command run twice by one key fails as well.
    QCOMPARE(run.commands, command.isEmpty() ? QStringList() : QStringList{command});
}

void TestMainFormAccessible::pressActions_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("command");
    // Group and page are the values expected after the press. A row also gives the one that must
    // not change: the view tab moves to page 1 and leaves the group at Daten.
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("page");

    QTest::newRow("link") << u"Label1"_s << u"add"_s << int(TNavigationMenu::Daten) << 0;
    QTest::newRow("group entry") << u"PVOfficeButton4"_s << QString() << int(TNavigationMenu::Hilfe)
                                 << 0;
    QTest::newRow("view tab") << u"PVOfficeButton88"_s << QString() << int(TNavigationMenu::Daten)
                              << 1;
}

void TestMainFormAccessible::pressActions() {
    QFETCH(QString, control);
    QFETCH(QString, command);
    QFETCH(int, group);
    QFETCH(int, page);
    Run run;
    // Goes the way of a screen reader, through the action interface, so the window need not be
    // active.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(run.control(control));
    accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    // Lets anything the press has queued run before the results are compared.
    QCoreApplication::processEvents();
    QCOMPARE(run.commands, command.isEmpty() ? QStringList() : QStringList{command});
    QCOMPARE(int(run.menu().activeGroup()), group);
    QCOMPARE(run.form->PageControl1->currentIndex(), page);
}

void TestMainFormAccessible::totalsThroughTheColumnTitles() {
    Run run;
    emit run.form->PVOfficeButton88->clicked();
    // The hidden total labels are nowhere in the tree; the titles carry their totals.
    QCOMPARE(run.form->TabSheet2->Label3->text(), u"08:00"_s);
    // The label still holds the total of the one entry, 8/24 of a day as 08:00, although a reader
    // cannot reach it.
    QCOMPARE(run.form->TabSheet1->Label7->text(), u"08:00"_s);
    QVERIFY(!inAccessibleTree(run.form, run.form->TabSheet2->Label3));
    QVERIFY(!inAccessibleTree(run.form, run.form->TabSheet1->Label7));
    // Collects the column titles through the table interface, as a reader gets them, and not from
    // the grid's own columns.
    const auto titles = [](TPVDBGrid *grid) {
        QAccessibleTableInterface *table =
            QAccessible::queryAccessibleInterface(grid)->tableInterface();
        QStringList result;
        for (int column = 0; column < table->columnCount(); ++column)
            result << table->columnDescription(column);
        return result;
    };
    QCOMPARE(titles(run.form->TabSheet2->PVDBGrid1),
             (QStringList{u"Datum, aufsteigend sortiert"_s, u"Von"_s, u"Bis"_s, u"Aufschlag"_s,
                          u"Kategorie"_s, u"Gesamt: 08:00"_s}));
    QCOMPARE(titles(run.form->TabSheet1->PVDBGrid2),
             (QStringList{u"Anzeigezeitraum"_s, u"Gesamt: 08:00"_s}));
    // Searches from the window down, so the title is also shown to be reachable as a header cell
    // and not just through the table interface.
    QVERIFY(findAccessible(run.form, QAccessible::ColumnHeader, u"Gesamt: 08:00"_s));
}

void TestMainFormAccessible::infoWindowClosesWithEscape() {
    Run run;
    QVERIFY(run.activate());
    run.menu().Label28->setFocus(Qt::TabFocusReason);
    QTest::keyClick(run.menu().Label28, Qt::Key_Return);
    // The key press returns while the info window is open, so opening it must not wait for it to
    // close.
    QVERIFY(run.info->isVisible());
    // The main window has to be blocked for as long as the info window is open, and free again
    // after Escape.
    QVERIFY(blockedBy(run.form, run.info));
    // The focus has to pass to the info window before the Tab chain can be read there.
    run.info->activateWindow();
    QVERIFY(waitForActiveWindow(run.info));
    run.info->Label2->setFocus(Qt::TabFocusReason);
    const QStringList expected{u"Info.Label2"_s, u"Info.Label3"_s, u"Info.PVOfficeButton3"_s};
    QCOMPARE(tabChain(run, 3, expected), expected);
    // Three Tabs have been pressed by now; Escape goes to whichever widget has the focus after the
    // third.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!run.info->isVisible());
    QVERIFY(unblocked(run.form));
}

// Supplies main() with the application object. The moc file is included below because the class
// with Q_OBJECT stands in this source file and not in a header.
QTEST_MAIN(TestMainFormAccessible)
#include "tst_mainformaccessible.moc"
