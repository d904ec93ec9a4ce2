/*
 * Runs the statements for periods and settlements against six known entries and compares what
 * comes back. ViewStatements builds a statement from a period or settlement and an optional
 * category; the statement then opens a dataset of the data module, and the test walks through its
 * rows. Entries writes the rows through the test database first and connects the data module
 * afterwards. The expected lists name entries by ID, so they hold only as long as the order of the
 * inserts stays the same.
 */
#include "../FixedClock.h"
#include "../TempDatabase.h"
#include "store/EntryRules.h"
#include "store/TDM.h"
#include "store/TimeArithmetic.h"
#include "store/ViewStatements.h"

#include <QTest>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

using ViewStatements::Period;
using ViewStatements::Settlement;

// Lets these types be columns of the test tables.
Q_DECLARE_METATYPE(ViewStatements::Period)
Q_DECLARE_METATYPE(ViewStatements::Settlement)
Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// Entries around the edges each statement has to draw: a day with a time of day, the next
// midnight, the week and month before and after, the same month a year earlier.
struct Entries {
    TempDatabase db;
    TDM dm{fixedClock()};

    Entries() {
        // The hours differ so that a sum tells which entries went into it.
        add(QDateTime(QDate(2026, 3, 2), QTime(0, 0)), 8, 3);  // 1, Monday of week 10
        add(QDateTime(QDate(2026, 3, 2), QTime(12, 0)), 1, 0); // 2, same day, a time of day
        add(QDateTime(QDate(2026, 3, 3), QTime(0, 0)), 2, 3);  // 3, the next midnight
        add(QDateTime(QDate(2026, 4, 1), QTime(0, 0)), 4, 5);  // 4, week 14
        add(QDateTime(QDate(2025, 3, 2), QTime(0, 0)), 3, 3);  // 5, a year earlier
        add(QDateTime(QDate(2026, 3, 1), QTime(0, 0)), 1, 3);  // 6, Sunday of week 9
        dm.connectTo(db.folder());
    }

    // Writes an entry that starts at 08:00 and lasts the given hours, times being fractions of a
    // day: 8 hours end at 16/24. Kategorie 0 is stored as NULL. The function has to return void
    // because QVERIFY leaves it with a plain return.
    void add(const QDateTime &datum, int hours, int kategorie) {
        const double value = valueFromDateTime(datum);
        const TEntryFields f = entryFields(value, 8.0 / 24, (8.0 + hours) / 24, u"0"_s);
        QVERIFY(db.exec(u"INSERT INTO Daten (Datum, Von, Bis, Gesamt, KW, Tag, Monat, Jahr, "
                        u"Wochentag, Aufschlag, Kategorie) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                        u"?, ?)"_s,
                        {value, 8.0 / 24, (8.0 + hours) / 24, f.gesamt, f.kw, f.teile.Tag,
                         f.teile.Monat, f.teile.Jahr, f.teile.Wochentag, f.aufschlag,
                         kategorie ? QVariant(kategorie) : QVariant()}));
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
};

void TestViewStatements::periodFindsItsEntries_data() {
    QTest::addColumn<Period>("period");
    QTest::addColumn<std::optional<int>>("category");
    QTest::addColumn<QList<int>>("ids");

    // Left without a value: no restriction to a category.
    const std::optional<int> all;
    // Entry 2 lies at noon, so comparing for equality with the day would miss it; entry 3 lies
    // exactly on the next midnight, so the upper bound must be exclusive.
    QTest::newRow("day, with its time of day, not the next midnight")
        << Period::Day << all << QList{1, 2};
    QTest::newRow("day of one category") << Period::Day << std::optional(3) << QList{1};
    // Entry 5 is from March too, but of 2025, so the month alone is not enough.
    QTest::newRow("month of the year only") << Period::Month << all << QList{1, 2, 3, 6};
    QTest::newRow("month of one category") << Period::Month << std::optional(3) << QList{1, 3, 6};
    QTest::newRow("year") << Period::Year << all << QList{1, 2, 3, 4, 6};
    QTest::newRow("year of one category") << Period::Year << std::optional(5) << QList{4};
    QTest::newRow("category without entries") << Period::Year << std::optional(9) << QList<int>{};
}

void TestViewStatements::periodFindsItsEntries() {
    QFETCH(Period, period);
    QFETCH(std::optional<int>, category);
    QFETCH(QList<int>, ids);
    Entries entries;
    // Day, month and year are passed for every period and fit together, so one call serves all
    // rows.
    const ViewStatements::Statement statement =
        ViewStatements::period(period, QDate(2026, 3, 2), 3, 2026, category);
    // The day is a value of its own; the text stays the same for every day.
    QVERIFY(!statement.lines.join(u' ').contains(QString::number(valueFromDate({2026, 3, 2}))));
    statement.open(entries.dm.Daten);
    QList<int> found;
    for (entries.dm.Daten.First(); !entries.dm.Daten.Eof(); entries.dm.Daten.Next())
        found << entries.dm.Daten.FieldByName(u"ID"_s)->AsInteger();
    // The order of the rows is not checked here, only which ones are found.
    std::sort(found.begin(), found.end());
    QCOMPARE(found, ids);
}

void TestViewStatements::settlementSumsItsEntries_data() {
    QTest::addColumn<Settlement>("settlement");
    QTest::addColumn<std::optional<int>>("category");
    QTest::addColumn<QString>("sums"); // period=hours

    const std::optional<int> all;
    // Week 10 adds up entries 1, 2 and 3: 8 + 1 + 2 = 11. Entry 5 falls in week 9 of 2025; if the
    // year were ignored, week 9 would show 4 instead of 1.
    QTest::newRow("weekly") << Settlement::Weekly << all << u"9=1 10=11 14=4"_s;
    QTest::newRow("weekly of one category")
        << Settlement::Weekly << std::optional(3) << u"9=1 10=10"_s;
    QTest::newRow("monthly") << Settlement::Monthly << all << u"3=12 4=4"_s;
    QTest::newRow("monthly of one category") << Settlement::Monthly << std::optional(5) << u"4=4"_s;
    // The year passed in does not restrict this one: 2025 appears with its 3 hours beside 8 + 1 +
    // 2 + 4 + 1 = 16 for 2026.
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
    // Not sorted afterwards, so the ascending order of the periods is part of what is expected.
    // ASum is a fraction of a day; times 24 and rounded, it gives whole hours without
    // floating-point remainders.
    for (abrechnung.First(); !abrechnung.Eof(); abrechnung.Next())
        found << u"%1=%2"_s.arg(abrechnung.FieldByName(u"AZeit"_s)->AsInteger())
                     .arg(std::lround(abrechnung.FieldByName(u"ASum"_s)->AsFloat() * 24));
    QCOMPARE(found.join(u' '), sums);
}

QTEST_MAIN(TestViewStatements)
#include "tst_viewstatements.moc"
