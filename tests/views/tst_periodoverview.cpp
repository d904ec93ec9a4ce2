/*
 * Drives the period page as a user does: choose day, month or year and a category, refresh, then
 * search, sort, step the year or use keys and menus in the list. Page stores five entries and
 * leaves the list closed, and select() only sets the controls. A list therefore appears after
 * PVOfficeButton13Click() or an action that refreshes by itself, and several tests use
 * Daten.Active() to tell whether a refresh took place. Every refresh is checked at both ends, the
 * records of dm.Daten and the total in Label3 and in the column title.
 */
#include "EntryFixture.h"
#include "rules/EConvertError.h"
#include "views/TPeriodOverview.h"
#include "views/TUpDown.h"
#include "views/ViewControls.h"
#include "widgets/PVDBGrid.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

using namespace Qt::StringLiterals;

namespace {

// The expected totals come from these entries: 8 + 2,5 hours on 2 March, 17 on 3 March and 4 on 1
// April 2026, and 1 hour in March 2025. March 2026 makes 27:30, the whole of 2026 makes 31:30.
// Changing an entry changes the numbers in many tests.
struct Page : EntryFixture {
    TPeriodOverview page{dm};

    Page() {
        // Index 0 of the box is "ALLE", so "Büro" becomes index 1 with the id 3 and "Baustelle"
        // index 2 with the id 8.
        appendCategory(*page.ComboBox4, page.ComboBox5, u"Büro"_s, u"3"_s);
        appendCategory(*page.ComboBox4, page.ComboBox5, u"Baustelle"_s, u"8"_s);
        add(QDate(2026, 3, 2), 8);
        add(QDate(2026, 3, 2), 2.5, 3, 0.75); // carries a time of day
        add(QDate(2026, 3, 3), 17, 3);
        add(QDate(2026, 4, 1), 4, 8);
        add(QDate(2025, 3, 2), 1);
    }

    // Sets the controls without refreshing. mode is 0 for a day, 1 for a month and 2 for a year;
    // month counts from 1 here and from 0 in the box; category is the index in the box, not the
    // id, and -1 selects none.
    void select(int mode, QDate day, int month, const QString &year, int category) {
        page.ComboBox2->setCurrentIndex(mode);
        page.setDay(day);
        page.ComboBox3->setCurrentIndex(month - 1);
        page.Edit1->setText(year);
        page.ComboBox4->setCurrentIndex(category);
    }

    // Finds the column by its field, because the user can move the columns. Without such a column
    // the text is empty, and the comparison in the test fails.
    QString gesamtTitle() const {
        for (int pos = 0; pos < page.PVDBGrid1->columnCount(); ++pos)
            if (page.PVDBGrid1->columnField(pos) == u"GesBez"_s)
                return page.PVDBGrid1->columnTitle(pos);
        return {};
    }
};

} // namespace

class TestPeriodOverview : public QObject {
    Q_OBJECT

private slots:
    void statementLines_data();
    void statementLines();
    void refreshListsAndTotals_data();
    void refreshListsAndTotals();
    void yearThatIsNoNumber();
    void totalFollowsTheMovedColumn();
    void searchFiltersTheListAndTheTotal();
    void titleClicksSortAndReverse();
    void sortOrder_data();
    void sortOrder();
    void modeRule_data();
    void modeRule();
    void yearFieldTakesDigitsOnly();
    void spinnerKeepsItsRangeAndRefreshes();
    void leavingTheYearFieldRefreshes();
    void yearFieldKeys_data();
    void yearFieldKeys();
    void yearFieldKeysWithControlText();
    void focusLossRefreshesOnlyWhenLeaving_data();
    void focusLossRefreshesOnlyWhenLeaving();
    void wheelLeavesTheCurrentEntry();
    void listKeysAskForEntryCommands_data();
    void listKeysAskForEntryCommands();
    void tabLeavesTheList_data();
    void tabLeavesTheList();
    void contextMenuOffersTheEntryCommands();
    void dayPickerKeys_data();
    void dayPickerKeys();
    void deletingLeavesTheTotalOfAllEntries();
    void layoutMenuFromTheKeyboard_data();
    void layoutMenuFromTheKeyboard();
};

void TestPeriodOverview::statementLines_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("category");
    QTest::addColumn<QStringList>("lines");

    // The date order the period indexes hold, the key last.
    const QString order = u"Order by Datum, Von, ID"_s;

    // The index 1 in the box appears as the id 3 in the statement. The day is asked as a range
    // from start to ende, not as an equal value, because a stored date may carry a time of day.
    QTest::newRow("day with category")
        << 0 << 1
        << QStringList{u"Select * from Daten"_s, u"Where"_s, u"Kategorie=3 and "_s,
                       u"(datum>=start and datum<=ende)"_s, order};
    QTest::newRow("month, all") << 1 << 0
                                << QStringList{u"Select * from Daten"_s, u"Where"_s,
                                               u"Monat=3 and Jahr=2026"_s, order};
    QTest::newRow("year, all") << 2 << 0
                               << QStringList{u"Select * from Daten"_s, u"Where"_s, u"Jahr=2026"_s,
                                              order};
    // With no category selected the statement is the same as for all of them.
    QTest::newRow("no category selected")
        << 2 << -1 << QStringList{u"Select * from Daten"_s, u"Where"_s, u"Jahr=2026"_s, order};
}

void TestPeriodOverview::statementLines() {
    QFETCH(int, mode);
    QFETCH(int, category);
    Page p;
    p.select(mode, QDate(2026, 3, 2), 3, u"2026"_s, category);
    // QTEST compares with the column of that name in the current data row, so no QFETCH is needed
    // for it.
    QTEST(p.page.statement().lines, "lines");
}

void TestPeriodOverview::refreshListsAndTotals_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("total");

    // The rows set the controls their mode does not use to values that would find other entries,
    // such as month 1 for a day in March. A statement that reads the wrong control fails here.
    QTest::newRow("day, entry with a time of day included")
        << 0 << QDate(2026, 3, 2) << 1 << 0 << 2 << u"10:30"_s;
    QTest::newRow("day of one category") << 0 << QDate(2026, 3, 2) << 1 << 1 << 1 << u"02:30"_s;
    // 8 + 2,5 + 17 hours. The total must go on past 24 hours as 27:30 and not start again at
    // 03:30.
    QTest::newRow("month, beyond 24 hours") << 1 << QDate(2020, 1, 1) << 3 << 0 << 3 << u"27:30"_s;
    QTest::newRow("month of an inactive category")
        << 1 << QDate(2020, 1, 1) << 4 << 2 << 1 << u"04:00"_s;
    QTest::newRow("year ignores the month") << 2 << QDate(2020, 1, 1) << 12 << 0 << 4 << u"31:30"_s;
    QTest::newRow("nothing matches") << 1 << QDate(2020, 1, 1) << 5 << 0 << 0 << u"00:00"_s;
}

void TestPeriodOverview::refreshListsAndTotals() {
    QFETCH(int, mode);
    QFETCH(QDate, day);
    QFETCH(int, month);
    QFETCH(int, category);
    QFETCH(QString, total);
    Page p;
    p.select(mode, day, month, u"2026"_s, category);
    p.page.PVOfficeButton13Click();
    QTEST(p.dm.Daten.RecordCount(), "rows");
    QCOMPARE(p.page.Label3->text(), total);
    QCOMPARE(p.gesamtTitle(), u"Gesamt: "_s + total);
    // A filled list stands on its first record, and an empty one reports record 0.
    QCOMPARE(p.dm.Daten.RecNo(), p.dm.Daten.RecordCount() ? 1 : 0);
}

// A refresh that fails must not look like an empty period: the list is closed, while both totals
// keep the 27:30 of the last good refresh.
void TestPeriodOverview::yearThatIsNoNumber() {
    Page p;
    p.select(1, QDate(2026, 3, 2), 3, u"2026"_s, 0);
    p.page.PVOfficeButton13Click();
    QCOMPARE(p.page.Label3->text(), u"27:30"_s);

    p.page.Edit1->clear();
    // An empty year raises the error out of the click handler itself; QFAIL is reached just when
    // no error comes.
    try {
        p.page.PVOfficeButton13Click();
        QFAIL("an empty year was taken");
    } catch (const EConvertError &error) {
        QCOMPARE(error.message(), u"'' ist kein gültiger Integerwert"_s);
    }
    QVERIFY(!p.dm.Daten.Active());
    QCOMPARE(p.page.Label3->text(), u"27:30"_s);
    QCOMPARE(p.gesamtTitle(), u"Gesamt: 27:30"_s);

    // The day view does not read the year.
    p.page.ComboBox2->setCurrentIndex(0);
    p.page.PVOfficeButton13Click();
    QCOMPARE(p.dm.Daten.RecordCount(), 2);
}

// The total must be written to the column that holds the hours, wherever it stands. Moving it from
// 5 to 0 pushes the category to position 5, and that title has to stay as it is.
void TestPeriodOverview::totalFollowsTheMovedColumn() {
    Page p;
    p.page.PVDBGrid1->horizontalHeader()->moveSection(5, 0);
    QCOMPARE(p.page.PVDBGrid1->columnField(0), u"GesBez"_s);
    p.select(1, QDate(2026, 3, 2), 3, u"2026"_s, 0);
    p.page.PVOfficeButton13Click();
    QCOMPARE(p.page.PVDBGrid1->columnTitle(0), u"Gesamt: 27:30"_s);
    QCOMPARE(p.page.PVDBGrid1->columnTitle(5), u"Kategorie"_s);
}

// The category names are found; the list and both totals follow every change of the text.
void TestPeriodOverview::searchFiltersTheListAndTheTotal() {
    Page p;
    p.select(1, QDate(2026, 3, 2), 3, u"2026"_s, 0);
    p.page.PVOfficeButton13Click();
    QCOMPARE(p.dm.Daten.RecordCount(), 3);

    // Setting the text is enough, no refresh is called. Upper case finds "Büro" with its umlaut
    // too, which leaves 2,5 + 17 = 19:30.
    p.page.SearchEdit->setText(u"BÜRO"_s);
    QCOMPARE(p.dm.Daten.RecordCount(), 2);
    QCOMPARE(p.page.Label3->text(), u"19:30"_s);
    QCOMPARE(p.gesamtTitle(), u"Gesamt: 19:30"_s);

    // Outside the month only with all entries; the period's controls are not asked then.
    p.page.SearchEdit->setText(u"baust"_s);
    QCOMPARE(p.dm.Daten.RecordCount(), 0);
    p.page.AllEntriesBox->setChecked(true);
    // The one "Baustelle" entry lies in April, so it comes up as soon as the month no longer
    // limits the search.
    QCOMPARE(p.dm.Daten.RecordCount(), 1);
    QCOMPARE(p.gesamtTitle(), u"Gesamt: 04:00"_s);
    QVERIFY(!p.page.ComboBox3->isEnabled());
    QVERIFY(!p.page.Edit1->isEnabled());
    QVERIFY(!p.page.UpDown2->isEnabled());

    // Wildcards are letters like any other.
    p.page.SearchEdit->setText(u"%"_s);
    QCOMPARE(p.dm.Daten.RecordCount(), 0);

    // Both are taken back, and the list must return to the month that was chosen before.
    p.page.AllEntriesBox->setChecked(false);
    p.page.SearchEdit->clear();
    QVERIFY(p.page.Edit1->isEnabled());
    QCOMPARE(p.dm.Daten.RecordCount(), 3);
    QCOMPARE(p.page.Label3->text(), u"27:30"_s);
}

// A click on a title sorts by its column, a second reverses; the mark follows.
void TestPeriodOverview::titleClicksSortAndReverse() {
    Page p;
    p.page.resize(800, 400);
    p.page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.page));
    p.select(2, QDate(2026, 3, 2), 3, u"2026"_s, 0);
    p.page.PVOfficeButton13Click();
    TPVDBGrid &grid = *p.page.PVDBGrid1;
    QCOMPARE(grid.sortIndicatorColumn(), 0);
    // Moved, so that the position and the field differ.
    grid.horizontalHeader()->moveSection(5, 1);
    // Reads the list in its present order. Times are fractions of a day, so × 48 gives half hours,
    // which are rounded to remove the last bits: 2,5 hours are 5 halves and come back as exactly
    // 2.5.
    const auto hours = [&p] {
        QList<double> listed;
        for (p.dm.Daten.First(); !p.dm.Daten.Eof(); p.dm.Daten.Next())
            listed << std::round(p.dm.Daten.FieldByName(u"Gesamt"_s)->AsFloat() * 48) / 2;
        return listed;
    };
    // pos is the position on screen, whereas the header wants the logical index of the section.
    // The 20 pixels keep the click inside the title and away from the edge, where it would resize
    // the column.
    const auto clickTitle = [&grid](int pos) {
        QHeaderView *header = grid.horizontalHeader();
        const int x = header->sectionViewportPosition(header->logicalIndex(pos)) + 20;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, 5));
    };
    QCOMPARE(hours(), (QList<double>{8, 2.5, 17, 4}));
    clickTitle(1);
    // The mark is read back as a position and translated into its field, as the hours now stand at
    // position 1.
    QCOMPARE(grid.columnField(grid.sortIndicatorColumn()), u"GesBez"_s);
    QCOMPARE(grid.horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    QCOMPARE(hours(), (QList<double>{2.5, 4, 8, 17}));
    // Sorting changes the order and not the selection, so the total of the year stays.
    QCOMPARE(p.gesamtTitle(), u"Gesamt: 31:30"_s);
    clickTitle(1);
    QCOMPARE(grid.horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    QCOMPARE(hours(), (QList<double>{17, 8, 4, 2.5}));
    QCOMPARE(p.page.order(), (ViewStatements::Order{ViewStatements::Column::Gesamt, true}));
    // Another title starts upwards again.
    clickTitle(0);
    QCOMPARE(p.page.order(), (ViewStatements::Order{ViewStatements::Column::Datum, false}));
    QCOMPARE(hours(), (QList<double>{8, 2.5, 17, 4}));
    // Two quick clicks, the second arriving as a double-click, sort and reverse as two clicks.
    QHeaderView *header = grid.horizontalHeader();
    const QPoint onGesamt(header->sectionViewportPosition(header->logicalIndex(1)) + 20, 5);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, onGesamt);
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, onGesamt);
    QCOMPARE(p.page.order(), (ViewStatements::Order{ViewStatements::Column::Gesamt, true}));
}

void TestPeriodOverview::sortOrder_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QStringList>("days");
    using ViewStatements::Column;
    // The 4th and the 5th hold 525 minutes each, but the stored value of the 4th is larger by
    // 1e-12. Sorting the raw numbers would put the 5th first; by minutes they are equal and the
    // date decides.
    QTest::newRow("Gesamt: equal minutes in date order")
        << int(Column::Gesamt) << false << QStringList{u"06."_s, u"04."_s, u"05."_s};
    // Only the hours are reversed. The two equal days keep their date order, so this is not the
    // ascending list read backwards.
    QTest::newRow("Gesamt downwards: equal minutes still in date order")
        << int(Column::Gesamt) << true << QStringList{u"04."_s, u"05."_s, u"06."_s};
    // A comparison of plain character codes would give Zahnarzt, büro, Ärzte: capitals before
    // small letters and the umlaut last.
    QTest::newRow("Kategorie: Ärzte before büro before Zahnarzt")
        << int(Column::Kategorie) << false << QStringList{u"04."_s, u"06."_s, u"05."_s};
    QTest::newRow("Kategorie downwards")
        << int(Column::Kategorie) << true << QStringList{u"05."_s, u"06."_s, u"04."_s};
    // As texts "100,00" would come before "25,00" and "5,00". As numbers the order is 5, 25, 100.
    QTest::newRow("Aufschlag by its number")
        << int(Column::Aufschlag) << false << QStringList{u"06."_s, u"04."_s, u"05."_s};
}

// 08:45 from 07:30–16:15 and from 08:00–16:45, stored with the last bits apart as computed
// values are; the names of the categories as a German list orders them.
void TestPeriodOverview::sortOrder() {
    QFETCH(int, column);
    QFETCH(bool, descending);
    Page p;
    p.db.exec(u"INSERT INTO Kategorien (ID, Bezeichnung, Visible) VALUES (20, 'Zahnarzt', 1), "
              u"(21, 'Ärzte', 1), (22, 'büro', 1)"_s);
    // add() of the fixture always starts at 08:00 and has no surcharge, so these entries are
    // written directly. gesamt is passed in rather than computed to control its last bits.
    const auto entry = [&p](QDate day, double von, double bis, double gesamt, int kategorie,
                            const QString &aufschlag) {
        const double datum = valueFromDate(day);
        const TDatumsteile teile = Datumsteile(datum);
        p.db.exec(u"INSERT INTO Daten (Datum, Von, Bis, Gesamt, KW, Tag, Monat, Jahr, Wochentag, "
                  u"Aufschlag, Kategorie) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                  {datum, von / 24, bis / 24, gesamt, KalenderWoche(datum), teile.Tag, teile.Monat,
                   teile.Jahr, teile.Wochentag, aufschlag, kategorie});
    };
    const double minutes525 = 525.0 / 1440;
    entry(QDate(2027, 5, 4), 7.5, 16.25, minutes525 + 1e-12, 21, u"25,00"_s);
    entry(QDate(2027, 5, 5), 8, 16.75, minutes525, 20, u"100,00"_s);
    entry(QDate(2027, 5, 6), 9, 10, 1.0 / 24, 22, u"5,00"_s);
    // The categories were opened before the new ones were inserted, so the dataset is reopened to
    // read them.
    p.dm.Kategorien.Close();
    p.dm.Kategorien.Open();
    p.select(1, QDate(2027, 5, 4), 5, u"2027"_s, 0);
    p.page.setOrder({ViewStatements::Column(column), descending});
    p.page.PVOfficeButton13Click();
    QStringList days;
    for (p.dm.Daten.First(); !p.dm.Daten.Eof(); p.dm.Daten.Next())
        days << p.dm.Daten.FieldByName(u"Datum"_s)->AsString().left(3);
    QTEST(days, "days");
}

// A day needs just the date picker, a month needs month and year, and a year needs the year alone.
void TestPeriodOverview::modeRule_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("day");
    QTest::addColumn<bool>("month");
    QTest::addColumn<bool>("year");
    QTest::newRow("Tag") << 0 << true << false << false;
    QTest::newRow("Monat") << 1 << false << true << true;
    QTest::newRow("Jahr") << 2 << false << false << true;
}

void TestPeriodOverview::modeRule() {
    QFETCH(int, mode);
    Page p;
    p.page.Edit1->setText(u"2026"_s);
    p.page.ComboBox2->setCurrentIndex(mode);
    // The handler is called by the test, as setting the index from code does not refresh. It
    // applies the rule and fills the list as well, which the last check shows; the year is set
    // first because month and year views read it.
    p.page.ComboBox2Change();
    QTEST(p.page.DateTimePicker3->isEnabled(), "day");
    QTEST(p.page.ComboBox3->isEnabled(), "month");
    QTEST(p.page.Edit1->isEnabled(), "year");
    QVERIFY(p.page.UpDown2->isEnabled());
    QVERIFY(p.page.ComboBox4->isEnabled());
    QVERIFY(p.dm.Daten.Active());
}

void TestPeriodOverview::yearFieldTakesDigitsOnly() {
    Page p;
    p.page.ComboBox2->setCurrentIndex(1);
    // Enables the field for the month view. A disabled field would take neither the focus nor a
    // key.
    p.page.applyModeRule();
    p.page.show();
    QLineEdit *edit = p.page.Edit1;
    edit->setText(u"2026"_s);
    edit->setFocus();
    edit->end(false);
    QTest::keyClicks(edit, u"a.-"_s);
    QTest::keyClick(edit, Qt::Key_Backspace);
    QCOMPARE(edit->text(), u"2026"_s);
    QTest::keyClick(edit, Qt::Key_Left);
    // Backspace is refused, but Delete is allowed: from the end one step left, Delete removes the
    // 6, and the 7 makes 2027.
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, u"7"_s);
    QCOMPARE(edit->text(), u"2027"_s);
}

void TestPeriodOverview::spinnerKeepsItsRangeAndRefreshes() {
    Page p;
    p.select(2, QDate(2026, 3, 2), 3, u"2025"_s, 0);
    p.page.UpDown2->stepBy(1);
    // The step writes the year and refreshes: 2026 has four entries.
    QCOMPARE(p.page.Edit1->text(), u"2026"_s);
    QCOMPARE(p.dm.Daten.RecordCount(), 4);

    p.page.Edit1->setText(u"2999"_s);
    p.page.UpDown2->stepBy(1);
    // At either end of 1900 to 2999 the year stays and does not wrap round.
    QCOMPARE(p.page.Edit1->text(), u"2999"_s);
    // Every year an entry may have, as the editor takes them: 1999 as well.
    p.page.Edit1->setText(u"2000"_s);
    p.page.UpDown2->stepBy(-1);
    QCOMPARE(p.page.Edit1->text(), u"1999"_s);
    p.page.Edit1->setText(u"1900"_s);
    p.page.UpDown2->stepBy(-1);
    QCOMPARE(p.page.Edit1->text(), u"1900"_s);
    // A text outside the range steps from the last position.
    p.page.Edit1->setText(u"1234"_s);
    p.page.UpDown2->stepBy(1);
    QCOMPARE(p.page.Edit1->text(), u"1901"_s);

    // "Anzeigen" beside an entry saved on 31.12.1999 shows its month, not "Dezember 2000".
    p.page.showSavedElsewhere(QDate(1999, 12, 31), 0);
    p.page.SavedLinkClick();
    // The link sets the controls of the period to the day of the saved entry. Index 11 is
    // December.
    QCOMPARE(p.page.Edit1->text(), u"1999"_s);
    QCOMPARE(p.page.ComboBox3->currentIndex(), 11);
}

void TestPeriodOverview::leavingTheYearFieldRefreshes() {
    Page p;
    p.select(2, QDate(2026, 3, 2), 3, u"2026"_s, 0);
    p.page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.page));
    p.page.Edit1->setFocus();
    // Shows that neither the selection nor entering the field has filled the list, so the check
    // below can only be met by leaving it.
    QVERIFY(!p.dm.Daten.Active());
    p.page.ComboBox4->setFocus(); // leaves the field without a change
    QVERIFY(p.dm.Daten.Active());
    QCOMPARE(p.dm.Daten.RecordCount(), 4);
}

void TestPeriodOverview::yearFieldKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused");

    const auto row = [](const char *name, int key, int modifiers, const QString &text,
                        bool refused) {
        QTest::newRow(name) << key << modifiers << text << refused;
    };
    // Refused is what would type something other than a digit, and Backspace with or without its
    // text. Keys that type nothing, and letters with Ctrl or Alt, must pass, or Tab, Return and
    // the shortcuts would stop working in the field.
    row("digit", Qt::Key_7, Qt::NoModifier, u"7"_s, false);
    row("keypad digit", Qt::Key_7, Qt::KeypadModifier, u"7"_s, false);
    row("letter", Qt::Key_A, Qt::NoModifier, u"a"_s, true);
    row("point", Qt::Key_Period, Qt::NoModifier, u"."_s, true);
    row("space", Qt::Key_Space, Qt::NoModifier, u" "_s, true);
    row("backspace", Qt::Key_Backspace, Qt::NoModifier, u"\b"_s, true);
    row("backspace without text", Qt::Key_Backspace, Qt::NoModifier, QString(), true);
    // The texts the X11 platform gives keys that type nothing.
    row("tab", Qt::Key_Tab, Qt::NoModifier, u"\t"_s, false);
    row("shift+tab", Qt::Key_Backtab, Qt::ShiftModifier, u"\t"_s, false);
    row("delete", Qt::Key_Delete, Qt::NoModifier, u"\x7f"_s, false);
    row("return", Qt::Key_Return, Qt::NoModifier, u"\r"_s, false);
    row("escape", Qt::Key_Escape, Qt::NoModifier, u"\x1b"_s, false);
    row("home", Qt::Key_Home, Qt::NoModifier, QString(), false);
    row("left", Qt::Key_Left, Qt::NoModifier, QString(), false);
    row("ctrl+a as control text", Qt::Key_A, Qt::ControlModifier, u"\x01"_s, false);
    // Some platforms send the letter itself with Ctrl, so the text alone cannot decide: the
    // modifier has to be looked at.
    row("ctrl+c with its letter", Qt::Key_C, Qt::ControlModifier, u"c"_s, false);
    row("alt+letter", Qt::Key_J, Qt::AltModifier, u"j"_s, false);
}

void TestPeriodOverview::yearFieldKeys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QTEST(isRefusedYearKey(key, Qt::KeyboardModifiers(modifiers), text), "refused");
}

// The keys as the X11 platform sends them, with their control texts.
void TestPeriodOverview::yearFieldKeysWithControlText() {
    Page p;
    p.select(2, QDate(2026, 3, 2), 3, u"2026"_s, 0);
    p.page.applyModeRule();
    p.page.show();
    QVERIFY(QTest::qWaitForWindowActive(&p.page));
    QLineEdit *edit = p.page.Edit1;
    edit->setFocus(Qt::TabFocusReason);
    // The events are built by hand to control their text. Each goes to whichever widget has the
    // focus at that moment, as real keys do.
    const auto press = [](Qt::Key key, const QString &text) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(QApplication::focusWidget(), &event);
    };
    press(Qt::Key_Home, QString());
    press(Qt::Key_Delete, u"\x7f"_s);
    // Delete at the start takes the first 2 away and leaves 026, and the 3 then makes 3026. The
    // list stays closed while the year is being typed.
    QCOMPARE(edit->text(), u"026"_s);
    press(Qt::Key_3, u"3"_s);
    QCOMPARE(edit->text(), u"3026"_s);
    QVERIFY(!p.dm.Daten.Active());
    press(Qt::Key_Tab, u"\t"_s);
    QVERIFY(QApplication::focusWidget() != edit);
    QVERIFY(p.dm.Daten.Active()); // left, so refreshed
}

void TestPeriodOverview::focusLossRefreshesOnlyWhenLeaving_data() {
    QTest::addColumn<int>("reason");
    QTest::addColumn<bool>("refreshes");
    QTest::newRow("tab") << int(Qt::TabFocusReason) << true;
    QTest::newRow("shift+tab") << int(Qt::BacktabFocusReason) << true;
    QTest::newRow("click") << int(Qt::MouseFocusReason) << true;
    QTest::newRow("by the program") << int(Qt::OtherFocusReason) << true;
    // A context menu or another window takes the focus for a while only, and the user returns to
    // the field. Refreshing then could raise the message about a half-typed year.
    QTest::newRow("context menu") << int(Qt::PopupFocusReason) << false;
    QTest::newRow("other window or message box") << int(Qt::ActiveWindowFocusReason) << false;
}

void TestPeriodOverview::focusLossRefreshesOnlyWhenLeaving() {
    QFETCH(int, reason);
    QFETCH(bool, refreshes);
    QCOMPARE(isLeavingFocus(Qt::FocusReason(reason)), refreshes);
    Page p;
    p.select(2, QDate(2026, 3, 2), 3, u"2026"_s, 0);
    // The event is sent straight to the field, so the reason can be chosen freely and the page
    // need not be shown.
    QFocusEvent out(QEvent::FocusOut, Qt::FocusReason(reason));
    QApplication::sendEvent(p.page.Edit1, &out);
    QCOMPARE(p.dm.Daten.Active(), refreshes);
}

void TestPeriodOverview::wheelLeavesTheCurrentEntry() {
    Page p;
    // The 28 extra days make 32 rows for 2026, more than a page of 300 pixels can hold, so there
    // is something to scroll.
    for (int day = 1; day <= 28; ++day)
        p.add(QDate(2026, 2, day), 1);
    p.select(2, QDate(2026, 3, 2), 3, u"2026"_s, 0);
    p.page.PVOfficeButton13Click();
    p.page.resize(600, 300);
    p.page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.page));
    TPVDBGrid *grid = p.page.PVDBGrid1;
    QCOMPARE(grid->WheelLinesMode(), false);
    QCOMPARE(grid->WheelLinesMany(), 0);
    p.dm.Daten.setRecNo(1);
    QWidget *viewport = grid->viewport();
    const QPointF pos(10, 10);
    for (int notch = 0; notch < 5; ++notch) {
        // An angle of -120 is one notch towards the user. The event goes to the viewport, where
        // the rows are drawn and wheel events arrive.
        QWheelEvent event(pos, viewport->mapToGlobal(pos), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    }
    // The current record decides what is edited or deleted, so the wheel must not move it.
    QCOMPARE(p.dm.Daten.RecNo(), 1);
    // The rows scroll instead.
    QVERIFY(grid->verticalScrollBar()->value() > 0);
}

void TestPeriodOverview::listKeysAskForEntryCommands_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("asked");
    QTest::newRow("Return") << int(Qt::Key_Return) << 0 << u"edit"_s;
    QTest::newRow("Enter of the keypad")
        << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << u"edit"_s;
    QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << u"delete"_s;
    QTest::newRow("Shift+Return is no command")
        << int(Qt::Key_Return) << int(Qt::ShiftModifier) << QString();
}

void TestPeriodOverview::listKeysAskForEntryCommands() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Page p;
    p.select(2, QDate(2026, 3, 2), 3, u"2026"_s, 0);
    p.page.PVOfficeButton13Click();
    QStringList requests;
    connect(&p.page, &TPeriodOverview::editRequested, [&] { requests << u"edit"_s; });
    connect(&p.page, &TPeriodOverview::deleteRequested, [&] { requests << u"delete"_s; });
    // The list only asks through signals; whoever is connected edits or deletes. With Shift no
    // request is made, which the empty text of that row stands for.
    QTest::keyClick(p.page.PVDBGrid1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QFETCH(QString, asked);
    QCOMPARE(requests.join(u','), asked);
}

void TestPeriodOverview::tabLeavesTheList_data() {
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("leaves");
    QTest::newRow("Tab in the first row") << 0 << int(Qt::Key_Tab) << 0 << false;
    // The row -1 stands for the last row, whose number is known only once the list is filled.
    QTest::newRow("Tab on the last cell") << -1 << int(Qt::Key_Tab) << 0 << true;
    QTest::newRow("Shift+Tab on the first cell") << 0 << int(Qt::Key_Backtab) << 0 << true;
    // With Ctrl the list is left from any cell, so nobody has to walk through a long year first.
    QTest::newRow("Ctrl+Tab") << 0 << int(Qt::Key_Tab) << int(Qt::ControlModifier) << true;
    QTest::newRow("Ctrl+Shift+Tab")
        << 0 << int(Qt::Key_Backtab) << int(Qt::ControlModifier | Qt::ShiftModifier) << true;
}

// Tab walks the columns; the keyboard can always leave the list again.
void TestPeriodOverview::tabLeavesTheList() {
    QFETCH(int, row);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Page p;
    p.select(2, QDate(2026, 3, 2), 3, u"2026"_s, 0);
    p.page.PVOfficeButton13Click();
    p.page.resize(700, 400);
    p.page.show();
    QVERIFY(QTest::qWaitForWindowActive(&p.page));
    TPVDBGrid *grid = p.page.PVDBGrid1;
    grid->setFocus();
    const int rows = grid->model()->rowCount();
    // With one row alone the first row would also be the last, and the case that stays inside
    // could not be told apart.
    QVERIFY(rows > 1);
    // The model counts columns logically, whereas first and last are meant as seen on screen,
    // hence the way through the header.
    const int lastColumn = grid->horizontalHeader()->logicalIndex(grid->columnCount() - 1);
    const int firstColumn = grid->horizontalHeader()->logicalIndex(0);
    grid->setCurrentIndex(row < 0 ? grid->model()->index(rows - 1, lastColumn)
                                  : grid->model()->index(row, firstColumn));
    QTest::keyClick(grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QFETCH(bool, leaves);
    QCOMPARE(QApplication::focusWidget() != grid, leaves);
    // Staying is not enough: Tab must also have moved on to another column.
    if (!leaves)
        QVERIFY(grid->currentIndex().column() != firstColumn);
}

void TestPeriodOverview::contextMenuOffersTheEntryCommands() {
    Page p;
    p.select(2, QDate(2026, 3, 2), 3, u"2026"_s, 0);
    p.page.PVOfficeButton13Click();
    p.page.resize(700, 400);
    p.page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.page));
    QStringList texts;
    for (const QAction *action : p.page.EntryMenu->actions())
        texts << action->text();
    QCOMPARE(texts, (QStringList{u"Eintrag hinzufügen"_s, u"Eintrag ändern"_s,
                                 u"Eintrag kopieren"_s, u"Eintrag löschen"_s}));
    // A right click on the second row chooses it, then copies it.
    TPVDBGrid *grid = p.page.PVDBGrid1;
    bool copied = false;
    connect(&p.page, &TPeriodOverview::copyRequested, [&] { copied = true; });
    const QPoint second = grid->visualRect(grid->model()->index(1, 0)).center();
    // The signal is emitted by hand with a point in the second row. The menu may open a little
    // later, so the next line waits for it.
    emit grid->customContextMenuRequested(second);
    QTRY_VERIFY(p.page.EntryMenu->isVisible());
    // Records count from 1 and model rows from 0, so row 1 is record 2. The choice must be made
    // before a command runs, or it would act on the entry chosen before.
    QCOMPARE(p.dm.Daten.RecNo(), 2);
    p.page.EntryMenu->actions().at(2)->trigger();
    QVERIFY(copied);
    p.page.EntryMenu->close();

    // On an empty list only "Eintrag hinzufügen" can be chosen.
    p.select(0, QDate(2020, 1, 1), 1, u"2020"_s, 0);
    p.page.PVOfficeButton13Click();
    emit grid->customContextMenuRequested(QPoint(5, 5));
    QTRY_VERIFY(p.page.EntryMenu->isVisible());
    QList<bool> enabled;
    for (const QAction *action : p.page.EntryMenu->actions())
        enabled << action->isEnabled();
    QCOMPARE(enabled, (QList<bool>{true, false, false, false}));
    p.page.EntryMenu->close();
}

void TestPeriodOverview::dayPickerKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("calendar");
    QTest::addColumn<QDate>("day");
    QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier) << QString() << true
                              << QDate(2026, 3, 2);
    QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier) << QString() << true
                        << QDate(2026, 3, 2);
    // The key 0 means that no key is pressed, and an empty text types nothing, so a row tests
    // either the calendar or the typing. Day comes before month: 04.01. is 4 January, not 1 April.
    QTest::newRow("a date typed the German way")
        << 0 << 0 << u"04.01.2026"_s << false << QDate(2026, 1, 4);
}

void TestPeriodOverview::dayPickerKeys() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, typed);
    Page p;
    p.select(0, QDate(2026, 3, 2), 3, u"2026"_s, 0);
    p.page.applyModeRule();
    p.page.show();
    QVERIFY(QTest::qWaitForWindowActive(&p.page));
    QDateEdit *picker = p.page.DateTimePicker3;
    // Entering with Tab selects the first section of the date, so the typing replaces it from the
    // start.
    picker->setFocus(Qt::TabFocusReason);
    if (key)
        QTest::keyClick(picker, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTest::keyClicks(picker, typed);
    QTEST(picker->calendarWidget()->isVisible(), "calendar");
    QTEST(picker->date(), "day");
}

void TestPeriodOverview::deletingLeavesTheTotalOfAllEntries() {
    Page p;
    p.select(0, QDate(2026, 3, 2), 3, u"2026"_s, 0);
    p.page.PVOfficeButton13Click();
    QCOMPARE(p.page.Label3->text(), u"10:30"_s);
    // Afterwards the total covers the whole table and no longer the chosen day: 32:30 less 8
    // hours. The entry left on 2 March would give 02:30.
    p.dm.Daten.Delete();
    // 8 + 2,5 + 17 + 4 + 1 hours less the deleted first entry of the day.
    QCOMPARE(p.page.Label3->text(), u"24:30"_s);
}

void TestPeriodOverview::layoutMenuFromTheKeyboard_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("opens");
    QTest::newRow("menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier) << true;
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier) << true;
    // F10 alone must stay free, as it commonly leads to a menu bar; with Shift it is the usual key
    // for a context menu.
    QTest::newRow("F10 alone") << int(Qt::Key_F10) << int(Qt::NoModifier) << false;
}

void TestPeriodOverview::layoutMenuFromTheKeyboard() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    Page p;
    p.page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.page));
    QTest::keyClick(p.page.PVOfficeButton3, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QTEST(p.page.PopupMenu1->isVisible(), "opens");
    // Closes the popup again, since an open one would hold on to keyboard and mouse. In the row
    // where nothing opened this does nothing.
    p.page.PopupMenu1->hide();
}

// Creates the QApplication that the widgets, the focus and the windows need, and then runs the
// slots.
QTEST_MAIN(TestPeriodOverview)
#include "tst_periodoverview.moc"
