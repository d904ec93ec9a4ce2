/*
 * Runs the statements built by ViewStatements against a small database and compares the rows or
 * sums they find with lists worked out by hand. The entries are written by plain SQL first, then
 * the data module connects and opens the statement on one of its datasets. Entries holds dates and
 * durations for periods, settlements and sorting, while Remarks holds texts for the search and the
 * order by category name. Expected results name entries by ID, which follows the order of
 * insertion, so a new entry belongs at the end of its fixture.
 */
#include "../FixedClock.h"
#include "../TempDatabase.h"
#include "rules/EntryRules.h"
#include "rules/TimeArithmetic.h"
#include "store/TDM.h"
#include "store/ViewStatements.h"

#include <QTest>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

using ViewStatements::Period;
using ViewStatements::Settlement;

// QTest::addColumn and QFETCH carry values through QVariant, which needs these types declared as
// metatypes before their first use and outside any namespace.
Q_DECLARE_METATYPE(ViewStatements::Period)
Q_DECLARE_METATYPE(ViewStatements::Settlement)
Q_DECLARE_METATYPE(std::optional<int>)
Q_DECLARE_METATYPE(ViewStatements::Column)

namespace {

// A database of entries added by hand, opened once they are in.
struct Database {
    // Declared before dm, so that it is destroyed after it and the data module is gone before its
    // database.
    TempDatabase db;
    TDM dm{fixedClock()};

    // Adds an entry that starts at 8:00 and lasts the given hours: with 4, Von is 8/24 and Bis
    // 12/24. The surcharge is zero, so Gesamt equals the plain duration. Category 0 is written as
    // NULL, and so is a remark left out.
    void add(const QDateTime &datum, int hours, int kategorie, const QVariant &remark = {}) {
        const double value = valueFromDateTime(datum);
        const TEntryFields f = entryFields(value, 8.0 / 24, (8.0 + hours) / 24, u"0"_s);
        // A failing QVERIFY records the failure and returns from add() alone; the constructor that
        // called it goes on.
        QVERIFY(db.exec(u"INSERT INTO Daten (Datum, Von, Bis, Gesamt, KW, Tag, Monat, Jahr, "
                        u"Wochentag, Aufschlag, Kategorie, Bemerkungen) VALUES (?, ?, ?, ?, ?, "
                        u"?, ?, ?, ?, ?, ?, ?)"_s,
                        {value, 8.0 / 24, (8.0 + hours) / 24, f.gesamt, f.kw, f.teile.Tag,
                         f.teile.Monat, f.teile.Jahr, f.teile.Wochentag, f.aufschlag,
                         kategorie ? QVariant(kategorie) : QVariant(), remark}));
    }

    // The IDs of the rows the statement lists, in its order.
    QList<int> listed(const ViewStatements::Statement &statement) {
        // Opens the statement on the module's own dataset, so the rows are read the way the
        // program reads them, and keeps their order for the sorting tests.
        statement.open(dm.Daten);
        QList<int> found;
        for (dm.Daten.First(); !dm.Daten.Eof(); dm.Daten.Next())
            found << dm.Daten.FieldByName(u"ID"_s)->AsInteger();
        return found;
    }
};

// Entries around the edges each statement has to draw: a day with a time of day, the next
// midnight, the week and month before and after, the same month a year earlier.
struct Entries : Database {
    // The numbers at the ends of the lines are the IDs used in the expected lists.
    Entries() {
        add(QDateTime(QDate(2026, 3, 2), QTime(0, 0)), 8, 3);  // 1, Monday of week 10
        add(QDateTime(QDate(2026, 3, 2), QTime(12, 0)), 1, 0); // 2, same day, a time of day
        add(QDateTime(QDate(2026, 3, 3), QTime(0, 0)), 2, 3);  // 3, the next midnight
        add(QDateTime(QDate(2026, 4, 1), QTime(0, 0)), 4, 5);  // 4, week 14
        add(QDateTime(QDate(2025, 3, 2), QTime(0, 0)), 3, 3);  // 5, a year earlier
        add(QDateTime(QDate(2026, 3, 1), QTime(0, 0)), 1, 3);  // 6, Sunday of week 9
        dm.connectTo(db.folder());
    }
};

// Remarks and category names to be found again, most of them in May 2024.
struct Remarks : Database {
    // Entries 4 and 6 have no category and entry 6 has no remark either, so search and sorting
    // also meet NULL in both columns.
    Remarks() {
        QVERIFY(db.exec(u"INSERT INTO Kategorien (ID, Bezeichnung, Aufschlag, Visible) VALUES "
                        u"(1, 'Büro', '0,00', 1), (2, 'Außendienst', '0,00', 1)"_s));
        add(QDateTime(QDate(2024, 5, 2), QTime(0, 0)), 1, 1, u"Über die Brücke"_s);  // 1
        add(QDateTime(QDate(2024, 5, 3), QTime(0, 0)), 2, 2, u"Kunde MÜLLER"_s);     // 2
        add(QDateTime(QDate(2024, 6, 1), QTime(0, 0)), 3, 1, u"100% erledigt"_s);    // 3
        add(QDateTime(QDate(2024, 5, 4), QTime(0, 0)), 4, 0, u"Strasse gesperrt"_s); // 4
        add(QDateTime(QDate(2023, 5, 2), QTime(0, 0)), 5, 2, u"uber_alles"_s);       // 5
        add(QDateTime(QDate(2024, 5, 5), QTime(0, 0)), 6, 0);                        // 6
        dm.connectTo(db.folder());
    }
};

} // namespace

// The statements run against a database: each period and settlement must find exactly its
// entries, with the day bound as values and not written into the text.
class TestViewStatements : public QObject {
    Q_OBJECT

private slots:
    void periodFindsItsEntries_data();
    void periodFindsItsEntries();
    void settlementSumsItsEntries_data();
    void settlementSumsItsEntries();
    void searchFindsRemarksAndCategories_data();
    void searchFindsRemarksAndCategories();
    void sortedByEachColumn_data();
    void sortedByEachColumn();
    void sortedByCategoryName();
};

void TestViewStatements::periodFindsItsEntries_data() {
    QTest::addColumn<Period>("period");
    QTest::addColumn<std::optional<int>>("category");
    QTest::addColumn<QList<int>>("ids");

    // Left empty, it stands for no restriction to a category.
    const std::optional<int> all;
    // The day runs from its midnight up to but not including the next: entry 2 at 12:00 belongs to
    // it, entry 3 at 0:00 on 3 March does not.
    QTest::newRow("day, with its time of day, not the next midnight")
        << Period::Day << all << QList{1, 2};
    QTest::newRow("day of one category") << Period::Day << std::optional(3) << QList{1};
    // Entry 5 also lies in March, but of 2025, so the month has to be matched together with the
    // year.
    QTest::newRow("month of the year only") << Period::Month << all << QList{1, 2, 3, 6};
    QTest::newRow("month of one category") << Period::Month << std::optional(3) << QList{1, 3, 6};
    QTest::newRow("year") << Period::Year << all << QList{1, 2, 3, 4, 6};
    QTest::newRow("year of one category") << Period::Year << std::optional(5) << QList{4};
    // No entry has category 9; the outcome is an empty list and not an error.
    QTest::newRow("category without entries") << Period::Year << std::optional(9) << QList<int>{};
}

void TestViewStatements::periodFindsItsEntries() {
    QFETCH(Period, period);
    QFETCH(std::optional<int>, category);
    QFETCH(QList<int>, ids);
    Entries entries;
    const ViewStatements::Statement statement =
        ViewStatements::period(period, QDate(2026, 3, 2), 3, 2026, category);
    // The day is a value of its own; the text stays the same for every day.
    QVERIFY(!statement.lines.join(u' ').contains(QString::number(valueFromDate({2026, 3, 2}))));
    QList<int> found = entries.listed(statement);
    // This test asks which entries are found, not in what order; the sorting tests cover that.
    std::sort(found.begin(), found.end());
    QCOMPARE(found, ids);
}

void TestViewStatements::settlementSumsItsEntries_data() {
    QTest::addColumn<Settlement>("settlement");
    QTest::addColumn<std::optional<int>>("category");
    QTest::addColumn<QString>("sums"); // period=hours

    const std::optional<int> all;
    // Week 10 sums entries 1, 2 and 3: 8 + 1 + 2 = 11. Entry 5 falls on the Sunday of week 9 in
    // 2025, so without the limit to 2026 week 9 would show 4 instead of 1.
    QTest::newRow("weekly") << Settlement::Weekly << all << u"9=1 10=11 14=4"_s;
    QTest::newRow("weekly of one category")
        << Settlement::Weekly << std::optional(3) << u"9=1 10=10"_s;
    // March sums entries 1, 2, 3 and 6: 8 + 1 + 2 + 1 = 12.
    QTest::newRow("monthly") << Settlement::Monthly << all << u"3=12 4=4"_s;
    QTest::newRow("monthly of one category") << Settlement::Monthly << std::optional(5) << u"4=4"_s;
    // The year 2026 is passed here too, but this settlement lists 2025 as well; 2026 gives 12 for
    // March and 4 for April.
    QTest::newRow("yearly, every year") << Settlement::Yearly << all << u"2025=3 2026=16"_s;
    QTest::newRow("yearly of one category")
        << Settlement::Yearly << std::optional(3) << u"2025=3 2026=11"_s;
}

void TestViewStatements::settlementSumsItsEntries() {
    QFETCH(Settlement, settlement);
    QFETCH(std::optional<int>, category);
    QFETCH(QString, sums);
    Entries entries;
    ViewStatements::settlement(settlement, 2026, category).open(entries.dm.Abrechnung);
    TDataSet &abrechnung = entries.dm.Abrechnung;
    QStringList found;
    // The rows are joined as they come, so the periods must arrive in ascending order. ASum is a
    // fraction of a day; times 24 and rounded it gives whole hours despite floating-point error.
    for (abrechnung.First(); !abrechnung.Eof(); abrechnung.Next())
        found << u"%1=%2"_s.arg(abrechnung.FieldByName(u"AZeit"_s)->AsInteger())
                     .arg(std::lround(abrechnung.FieldByName(u"ASum"_s)->AsFloat() * 24));
    QCOMPARE(found.join(u' '), sums);
}

void TestViewStatements::searchFindsRemarksAndCategories_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("allEntries");
    QTest::addColumn<std::optional<int>>("category");
    QTest::addColumn<QList<int>>("ids");

    const std::optional<int> all;
    // Without a text the period decides: entry 3 is from June and entry 5 from May 2023.
    QTest::newRow("nothing typed: the month") << u""_s << false << all << QList{1, 2, 4, 6};
    QTest::newRow("another case and the umlaut") << u"über"_s << false << all << QList{1};
    // With all entries the period no longer limits the search, so entry 5 of 2023 turns up, its
    // plain "uber" matching the umlaut.
    QTest::newRow("upper case, all entries") << u"ÜBER"_s << true << all << QList{1, 5};
    QTest::newRow("plain letters find the umlaut") << u"brucke"_s << false << all << QList{1};
    QTest::newRow("umlaut in the text typed") << u"müller"_s << false << all << QList{2};
    QTest::newRow("ß finds ss") << u"straße"_s << false << all << QList{4};
    // Entry 2 is found through Außendienst, the name of its category. Entry 5 has the same
    // category but lies outside May 2024.
    QTest::newRow("the category's name") << u"aussen"_s << false << all << QList{2};
    QTest::newRow("the category's name, all entries") << u"BÜRO"_s << true << all << QList{1, 3};
    // Entries 2, 4 and 5 contain an "e" too, so the category has to narrow the search even when it
    // covers all entries.
    QTest::newRow("within a category") << u"e"_s << true << std::optional(1) << QList{1, 3};
    // As a wildcard of LIKE this would match any remark; taken literally it is found in "100%
    // erledigt" alone.
    QTest::newRow("percent sign as it stands") << u"%"_s << true << all << QList{3};
    QTest::newRow("underscore as it stands") << u"_"_s << true << all << QList{5};
    QTest::newRow("quotes and a statement as text")
        << u"'); DROP TABLE Daten; --"_s << true << all << QList<int>{};
    QTest::newRow("found nowhere") << u"Urlaub"_s << true << all << QList<int>{};
}

void TestViewStatements::searchFindsRemarksAndCategories() {
    QFETCH(QString, text);
    QFETCH(bool, allEntries);
    QFETCH(std::optional<int>, category);
    QFETCH(QList<int>, ids);
    Remarks remarks;
    const ViewStatements::Statement statement =
        ViewStatements::period(Period::Month, {}, 5, 2024, category, {text, allEntries});
    // The text is a bound value only: the statement reads the same for any other text.
    if (!text.isEmpty()) {
        QCOMPARE(statement.lines,
                 ViewStatements::period(Period::Month, {}, 5, 2024, category, {u"x"_s, allEntries})
                     .lines);
        // The parameter holds the text exactly as typed; case and umlauts are not folded while the
        // statement is built.
        QVERIFY(statement.parameters.contains(std::pair{u"suche"_s, QVariant(text)}));
    }
    QList<int> found = remarks.listed(statement);
    std::sort(found.begin(), found.end());
    QCOMPARE(found, ids);
    // All six entries are still there, also after the text that contains DROP TABLE.
    QCOMPARE(remarks.db.value(u"SELECT COUNT(*) FROM Daten"_s).toInt(), 6);
}

void TestViewStatements::sortedByEachColumn_data() {
    using ViewStatements::Column;
    QTest::addColumn<Column>("column");
    QTest::addColumn<bool>("descending");
    QTest::addColumn<QList<int>>("ids");

    // Dates: 6 (1 March), 1 and 2 (2 March, 0:00 and 12:00), 3 (3 March), 4 (1 April);
    // hours 8, 1, 2, 4 and 1 for 1, 2, 3, 4 and 6; categories unnamed; all starting at 8:00.
    QTest::newRow("date") << Column::Datum << false << QList{6, 1, 2, 3, 4};
    QTest::newRow("date reversed") << Column::Datum << true << QList{4, 3, 2, 1, 6};
    // Entries 6 and 2 both last one hour, so the date decides: 1 March before 2 March.
    QTest::newRow("duration, equal ones by date")
        << Column::Gesamt << false << QList{6, 2, 3, 4, 1};
    // The direction applies to the chosen column; the tie between 6 and 2 is still settled by
    // ascending date.
    QTest::newRow("duration reversed") << Column::Gesamt << true << QList{1, 4, 3, 6, 2};
    // Everything starts at 8:00, so the order by end equals the order by duration.
    QTest::newRow("end") << Column::Bis << true << QList{1, 4, 3, 6, 2};
    QTest::newRow("start, all equal: by date") << Column::Von << true << QList{6, 1, 2, 3, 4};
}

void TestViewStatements::sortedByEachColumn() {
    QFETCH(ViewStatements::Column, column);
    QFETCH(bool, descending);
    QFETCH(QList<int>, ids);
    Entries entries;
    // Compared without sorting first, as the order is the point here. Date and month are left
    // empty because a year needs neither.
    QCOMPARE(entries.listed(ViewStatements::period(Period::Year, {}, 0, 2026, std::nullopt, {},
                                                   {column, descending})),
             ids);
}

// By the name shown, in either letter case; entries without a category first.
void TestViewStatements::sortedByCategoryName() {
    using ViewStatements::Column;
    Remarks remarks;
    // Searching all entries with no text lifts the limit to a year, so the year 0 does no harm and
    // entry 5 of 2023 is listed too.
    const auto listed = [&remarks](bool descending) {
        return remarks.listed(ViewStatements::period(Period::Year, {}, 0, 0, std::nullopt,
                                                     {{}, true}, {Column::Kategorie, descending}));
    };
    // No category (4, 6), then Außendienst (5, 2), then Büro (1, 3), by date within each group.
    // The parentheses keep the macro from splitting the list at its commas.
    QCOMPARE(listed(false), (QList{4, 6, 5, 2, 1, 3}));
    // The groups change places, but within each the dates still ascend.
    QCOMPARE(listed(true), (QList{1, 3, 5, 2, 4, 6}));
}

QTEST_MAIN(TestViewStatements)
#include "tst_viewstatements.moc"
