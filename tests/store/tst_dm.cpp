/*
 * Drives the store's data module against a temporary database and checks what it reports: the
 * total of all durations, calculated text fields, category names, the settlement list and the
 * visibility signal. Each test builds a fresh Fixture and fills the tables either through the
 * dataset, as addEntry does, or by plain SQL over a second connection, which the module picks up
 * when it opens or refreshes. Durations are fractions of a day, so 0.5 means 12:00. The last total
 * and visibility signalled stay in the fixture, where the tests compare them.
 */
#include "../TempDataModule.h"
#include "../TimeUnits.h"
#include "rules/TimeArithmetic.h"
#include "store/CategoryUsage.h"
#include "store/CsvExport.h"
#include "store/TDM.h"
#include "store/TEntryTotal.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

#include <bit>

using namespace Qt::StringLiterals;

namespace {

// Goes through Append and Post, so the module tells its total and a test can compare it right
// after the call. Monat, Jahr and KW are stored beside the date and must be derived from it here,
// since queries filter and group by them. Jahr is the calendar year, not the year the week belongs
// to. Without a category argument the field gets an invalid QVariant, which stands for NULL.
void addEntry(TDM &dm, double datum, double gesamt, const QVariant &kategorie = {}) {
    const TDatumsteile teile = Datumsteile(datum);
    dm.Daten.Append();
    dm.Daten.FieldByName(u"Datum"_s)->setAsDateTime(datum);
    dm.Daten.FieldByName(u"Gesamt"_s)->setAsFloat(gesamt);
    dm.Daten.FieldByName(u"Monat"_s)->setAsInteger(teile.Monat);
    dm.Daten.FieldByName(u"Jahr"_s)->setAsInteger(teile.Jahr);
    dm.Daten.FieldByName(u"KW"_s)->setAsInteger(KalenderWoche(datum));
    dm.Daten.FieldByName(u"Kategorie"_s)->setValue(kategorie);
    dm.Daten.Post();
}

// Both strings start empty, so a test that finds a text in them has also shown that the signal was
// sent.
struct Fixture : TempDataModule {
    QString total;
    QString caption;

    Fixture() {
        // The lambdas keep this, so a fixture must stay where it was built. The base class is
        // constructed first, which is why dm can be connected here.
        QObject::connect(&dm, &TDM::totalChanged, [this](double t) { total = DauerText(t); });
        QObject::connect(&dm, &TDM::categoryVisibleChanged,
                         [this](bool visible) { caption = visible ? u"shown"_s : u"hidden"_s; });
    }
};

} // namespace

class TestDM : public QObject {
    Q_OBJECT

private slots:
    void emptyTableTotalsZero();
    void totalCoversAllEntriesAfterEveryChange();
    void totalEqualsTheWalkOverAllRows();
    void totalIsTheWalkToTheLastBit();
    void heldTotalSkipsOnlyTheOpening();
    void durationTexts_data();
    void durationTexts();
    void categoryNameLookup();
    void deletedCategoryShowsEverywhere();
    void entriesOfACategory_data();
    void entriesOfACategory();
    void settlementTexts_data();
    void settlementTexts();
    void weeklySettlementOfWeek53();
    void toggleCaptionFollowsTheCategory();
};

// Opening has to tell a total even when there is no row; otherwise the string would still be empty
// and differ from 00:00.
void TestDM::emptyTableTotalsZero() {
    Fixture f;
    f.dm.Daten.Open();
    QCOMPARE(f.total, u"00:00"_s);
}

// 8 hours plus 1.5 days make 44:00. The January view holds just the 8-hour row: set to 1 hour it
// gives 1 + 36 = 37:00, and deleting it leaves the 36:00 of the February row, which the view does
// not show.
void TestDM::totalCoversAllEntriesAfterEveryChange() {
    Fixture f;
    f.dm.Daten.Open();
    addEntry(f.dm, valueFromDate(QDate(2026, 1, 5)), 8 * hour);
    QCOMPARE(f.total, u"08:00"_s);
    addEntry(f.dm, valueFromDate(QDate(2026, 2, 5)), 1.5);
    QCOMPARE(f.total, u"44:00"_s);

    // A view of January alone still reports the total of all entries on every event.
    f.dm.Daten.Close();
    f.dm.Daten.SQL = {u"Select * from Daten"_s, u"Where"_s, u"Monat=1 and Jahr=2026"_s};
    // Cleared so that the 44:00 below must come from this opening and not from the Post before it.
    f.total.clear();
    f.dm.Daten.Open();
    QCOMPARE(f.dm.Daten.RecordCount(), 1);
    QCOMPARE(f.total, u"44:00"_s);

    // Edit, Post, Delete and Refresh must each tell the total exactly once, Edit even though no
    // value has changed yet.
    QSignalSpy computed(&f.dm, &TDM::totalChanged);
    f.dm.Daten.Edit();
    QCOMPARE(computed.size(), 1);
    f.dm.Daten.FieldByName(u"Gesamt"_s)->setAsFloat(hour);
    f.dm.Daten.Post();
    QCOMPARE(computed.size(), 2);
    QCOMPARE(f.total, u"37:00"_s);
    f.dm.Daten.Delete();
    QCOMPARE(computed.size(), 3);
    QCOMPARE(f.total, u"36:00"_s);
    f.dm.Daten.Refresh();
    QCOMPARE(computed.size(), 4);
}

// The fixed seed gives the same rows in each run, so a failure can be repeated. Totals are
// compared as text here, which hides differences below a minute; the next test compares the bits.
void TestDM::totalEqualsTheWalkOverAllRows() {
    Fixture f;
    QSqlDatabase db = f.db.database();
    // One transaction spares a commit for each of the 5000 rows. It must be committed before the
    // module opens, because another connection does not see uncommitted rows.
    db.transaction();
    QRandomGenerator random(20061);
    for (int i = 0; i < 5000; ++i) {
        // Minutes and seconds with surcharges, as real entries have.
        const double dauer =
            MitAufschlag(random.bounded(1, 14 * 3600) / 86400.0, random.bounded(0, 4) * 12.5);
        f.db.exec(u"INSERT INTO Daten (Gesamt) VALUES (?)"_s, {dauer});
    }
    f.db.exec(u"INSERT INTO Daten (Gesamt) VALUES (NULL)"_s);
    db.commit();

    // The walk over every row in table order, from a connection of its own.
    auto walk = [&f] {
        QSqlQuery rows(f.db.database());
        rows.exec(u"SELECT Gesamt FROM Daten ORDER BY ID"_s);
        double sum = 0;
        while (rows.next())
            sum += rows.value(0).toDouble();
        return DauerText(sum);
    };
    f.dm.Daten.Open();
    QCOMPARE(f.total, walk());

    // Changes of this program: an older row changed and one deleted, a new one appended.
    f.dm.Daten.setRecNo(1234);
    f.dm.Daten.Edit();
    f.dm.Daten.FieldByName(u"Gesamt"_s)->setAsFloat(MitAufschlag(7.0 / 24, 12.34));
    f.dm.Daten.Post();
    QCOMPARE(f.total, walk());
    f.dm.Daten.setRecNo(17);
    f.dm.Daten.Delete();
    QCOMPARE(f.total, walk());
    addEntry(f.dm, valueFromDate(QDate(2026, 6, 1)), MitAufschlag(1.0 / 24, 33.3));
    QCOMPARE(f.total, walk());

    // Changes of another program show at the next event.
    f.db.exec(u"UPDATE Daten SET Gesamt = Gesamt * 2 WHERE ID % 7 = 0"_s);
    f.db.exec(u"DELETE FROM Daten WHERE ID % 11 = 0"_s);
    f.dm.Daten.Refresh();
    QCOMPARE(f.total, walk());
    // With the table emptied over the other connection, a total kept from earlier rows would show
    // here.
    f.db.exec(u"DELETE FROM Daten"_s);
    f.dm.Daten.Refresh();
    QCOMPARE(f.total, u"00:00"_s);
}

// Not only the same text: the same double, as the walk over every row adds it up.
void TestDM::totalIsTheWalkToTheLastBit() {
    Fixture f;
    QSqlDatabase db = f.db.database();
    db.transaction();
    QRandomGenerator random(4711);
    for (int i = 0; i < 20000; ++i)
        f.db.exec(
            u"INSERT INTO Daten (Gesamt) VALUES (?)"_s,
            {MitAufschlag(random.bounded(1, 14 * 3600) / 86400.0, random.bounded(0, 9) * 12.5)});
    db.commit();
    const auto walk = [&f] {
        QSqlQuery rows(f.db.database());
        rows.exec(u"SELECT Gesamt FROM Daten ORDER BY ID"_s);
        double sum = 0;
        while (rows.next())
            sum += rows.value(0).toDouble();
        // Comparing the bits as integers is stricter than QCOMPARE on two doubles, which lets a
        // small relative difference pass.
        return std::bit_cast<quint64>(sum);
    };
    TEntryTotal total(&f.dm.ADOConnection1);
    QCOMPARE(std::bit_cast<quint64>(total.total()), walk());
    // Summed in another order the last bits differ: the test can tell.
    QSqlQuery reversed(f.db.database());
    // Floating-point addition rounds at each step, so the row order decides the last bits. That
    // makes ORDER BY ID in the walk part of the rule, not a matter of taste.
    reversed.exec(u"SELECT Gesamt FROM Daten ORDER BY ID DESC"_s);
    double backwards = 0;
    while (reversed.next())
        backwards += reversed.value(0).toDouble();
    QVERIFY(std::bit_cast<quint64>(backwards) != walk());

    // After changes through its own connection, told rather than read again: still the walk.
    QSqlQuery own(f.dm.ADOConnection1.database());
    // Each change is written first and then told with the same ID and value. Both rows lie in the
    // middle of the 20000, so correcting the old sum by a difference could round otherwise than
    // adding the rows up in order.
    QVERIFY(own.exec(u"UPDATE Daten SET Gesamt = 0.123456789 WHERE ID = 7"_s));
    total.posted(7, 0.123456789);
    QVERIFY(own.exec(u"DELETE FROM Daten WHERE ID = 9000"_s));
    total.deleted(9000);
    QCOMPARE(std::bit_cast<quint64>(total.total()), walk());
}

// While start-up holds it, opening tells no total; changes do, and so does an opening after.
void TestDM::heldTotalSkipsOnlyTheOpening() {
    Fixture f;
    f.dm.Daten.Open();
    addEntry(f.dm, valueFromDate(QDate(2026, 1, 5)), 8 * hour);
    QSignalSpy told(&f.dm, &TDM::totalChanged);
    f.dm.holdTotal();
    f.dm.Daten.Close();
    f.dm.Daten.Open();
    QCOMPARE(told.size(), 0);
    addEntry(f.dm, valueFromDate(QDate(2026, 1, 6)), 2 * hour);
    // The exact count does not matter, as starting a change and posting it may each tell the
    // total.
    QVERIFY(told.size() > 0);
    QCOMPARE(f.total, u"10:00"_s);
    f.dm.releaseTotal();
    // Counting from here keeps the signals of addEntry out, so the check below sees exactly one
    // signal for the one opening.
    const qsizetype before = told.size();
    f.dm.Daten.Close();
    f.dm.Daten.Open();
    QCOMPARE(told.size(), before + 1);
    QCOMPARE(f.total, u"10:00"_s);
}

// The plain Gesamt field shows a time of day and drops whole days: 1.5 gives 12:00 and 25 hours
// give 01:00. GesBez and AnzeigeGesamt count on past 24 hours, giving 36:00 and 25:00. For NULL
// the plain field stays blank while the other two show 00:00.
void TestDM::durationTexts_data() {
    QTest::addColumn<QVariant>("gesamt");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("gesBez");
    QTest::addColumn<QString>("anzeigeGesamt");

    QTest::newRow("one and a half days") << QVariant(1.5) << u"12:00"_s << u"36:00"_s << u"36:00"_s;
    QTest::newRow("25 hours") << QVariant(25 * hour) << u"01:00"_s << u"25:00"_s << u"25:00"_s;
    QTest::newRow("empty counts as zero") << QVariant() << QString() << u"00:00"_s << u"00:00"_s;
    // 7.0 / 1440 is seven minutes as part of a day. The full text 123456:07 has nine characters,
    // so AnzeigeGesamt loses the last one and GesBez keeps it.
    QTest::newRow("long, cut to 8")
        << QVariant(123456 * hour + 7.0 / 1440) << u"00:07"_s << u"123456:07"_s << u"123456:0"_s;
}

void TestDM::durationTexts() {
    QFETCH(QVariant, gesamt);
    Fixture f;
    f.db.exec(u"INSERT INTO Daten (Gesamt) VALUES (?)"_s, {gesamt});
    f.dm.Daten.Open();
    QTEST(f.dm.Daten.FieldByName(u"Gesamt"_s)->DisplayText(), "display");
    QTEST(f.dm.Daten.FieldByName(u"GesBez"_s)->AsString(), "gesBez");
    QTEST(f.dm.Daten.FieldByName(u"AnzeigeGesamt"_s)->AsString(), "anzeigeGesamt");
    // The table model must give the same text for the calculated field as the dataset does.
    const int column = f.dm.DatenDS.columnOf(u"GesBez"_s);
    QTEST(f.dm.DatenDS.index(0, column).data().toString(), "gesBez");
}

// A hidden category (7) still gives its name. An ID without a category row (99) gives the text for
// deleted ones, and NULL or 0 gives an empty name.
void TestDM::categoryNameLookup() {
    Fixture f;
    f.db.exec(u"INSERT INTO Kategorien (ID, Bezeichnung, Visible) VALUES (4, 'Büro', 1), "
              u"(7, 'Früher', 0)"_s);
    // 0 is how older files write "no category", the same as NULL.
    f.db.exec(u"INSERT INTO Daten (Kategorie) VALUES (4), (7), (99), (NULL), (0)"_s);
    f.dm.Kategorien.Open();
    f.dm.Daten.Open();
    QStringList names;
    for (f.dm.Daten.First(); !f.dm.Daten.Eof(); f.dm.Daten.Next())
        names << f.dm.Daten.FieldByName(u"KatBez"_s)->AsString();
    QCOMPARE(names, (QStringList{u"Büro"_s, u"Früher"_s, TDM::deletedCategoryText(), QString(),
                                 QString()}));
}

// Entries whose category was deleted (also by an older program) show that they had one, in
// the list and in the export; the other entries keep their names.
void TestDM::deletedCategoryShowsEverywhere() {
    Fixture f;
    f.db.exec(u"INSERT INTO Kategorien (ID, Bezeichnung, Visible) VALUES (4, 'Büro', 1)"_s);
    f.db.exec(u"INSERT INTO Daten (Datum, Gesamt, Kategorie, Bemerkungen) VALUES "
              u"(46037, 0.25, 4, 'a'), (46038, 0.25, 6, 'b'), (46039, 0.25, NULL, 'c')"_s);
    f.dm.Kategorien.Open();
    f.dm.Daten.Open();
    QCOMPARE(TDM::deletedCategoryText(), u"(gelöschte Kategorie)"_s);
    const int column = f.dm.DatenDS.columnOf(u"KatBez"_s);
    QCOMPARE(f.dm.DatenDS.index(1, column).data().toString(), TDM::deletedCategoryText());
    // The header is at index 0, so entry n stands at lines[n]. The size is checked first because
    // lines[3] is read below.
    const QStringList lines = QString::fromUtf8(CsvExport::period(f.dm.Daten)).split(u'\n');
    QVERIFY2(lines.size() > 3, qPrintable(lines.join(u'|')));
    QVERIFY2(lines[1].contains(u"Büro"_s), qPrintable(lines[1]));
    QVERIFY2(lines[2].contains(TDM::deletedCategoryText()), qPrintable(lines[2]));
    QVERIFY2(!lines[3].contains(u"Kategorie"_s), qPrintable(lines[3]));
}

void TestDM::entriesOfACategory_data() {
    QTest::addColumn<int>("entries");
    QTest::newRow("unused") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("twelve") << 12;
}

// Each round adds one entry to category 4 and one to category 5, and a last one has no category.
// For twelve rounds that makes 25 rows, of which 12 must be counted.
void TestDM::entriesOfACategory() {
    QFETCH(int, entries);
    Fixture f;
    f.db.exec(u"INSERT INTO Kategorien (ID, Bezeichnung) VALUES (4, 'Schulung'), (5, 'Büro')"_s);
    for (int i = 0; i < entries; ++i)
        f.db.exec(u"INSERT INTO Daten (Datum, Kategorie) VALUES (46037, 4), (46037, 5)"_s);
    f.db.exec(u"INSERT INTO Daten (Datum, Kategorie) VALUES (46037, NULL)"_s);
    QCOMPARE(CategoryUsage::entries(f.dm.ADOConnection1, 4), entries);
}

// Mode 0 reads the number as a week, 1 as a month and 2 as a year; -1 gives no text. Month names
// end in a space, and months outside 1 to 12 give an empty text instead of failing.
void TestDM::settlementTexts_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("zeit");
    QTest::addColumn<QString>("zeitraum");

    QTest::newRow("weekly") << 0 << 7 << u"Kalenderwoche: 7"_s;
    QTest::newRow("monthly March") << 1 << 3 << u"März "_s;
    QTest::newRow("monthly December") << 1 << 12 << u"Dezember "_s;
    QTest::newRow("monthly 0") << 1 << 0 << QString();
    QTest::newRow("monthly 13") << 1 << 13 << QString();
    QTest::newRow("yearly") << 2 << 2026 << u"Jahr: 2026"_s;
    QTest::newRow("no mode selected") << -1 << 5 << QString();
}

void TestDM::settlementTexts() {
    QFETCH(int, mode);
    QFETCH(int, zeit);
    Fixture f;
    f.dm.settlementMode = [mode] {
        return mode;
    };
    // The number goes into Monat whatever the mode, because the query used here takes its period
    // from that column. Both rows share it and fall into one group: 0.5 + 0.25 days are 18:00.
    f.db.exec(u"INSERT INTO Daten (Monat, Gesamt) VALUES (?, 0.5), (?, 0.25)"_s, {zeit, zeit});
    f.dm.Abrechnung.Open();
    QCOMPARE(f.dm.Abrechnung.RecordCount(), 1);
    QTEST(f.dm.Abrechnung.FieldByName(u"Anzeigezeitraum"_s)->AsString(), "zeitraum");
    QCOMPARE(f.dm.Abrechnung.FieldByName(u"AnzeigeGesamt"_s)->AsString(), u"18:00"_s);
}

void TestDM::weeklySettlementOfWeek53() {
    Fixture f;
    f.dm.settlementMode = [] {
        return 0;
    };
    f.dm.Daten.Open();
    // 1 January 2021 lies in week 53, grouped under the calendar year 2021.
    addEntry(f.dm, valueFromDate(QDate(2021, 1, 1)), 8 * hour);
    addEntry(f.dm, valueFromDate(QDate(2021, 1, 4)), 2 * hour);
    addEntry(f.dm, valueFromDate(QDate(2021, 12, 30)), 3 * hour);
    // The week comes as AZeit and the sum as ASum, from which the two display texts are made.
    // Ordering by KW puts 1 January last, as week 53, although it is the earliest entry of the
    // year.
    f.dm.Abrechnung.SQL = {u"Select KW as AZeit, SUM(Gesamt) as ASum From Daten"_s,
                           u"Where Jahr=2021"_s, u"Group by KW"_s, u"Order by KW"_s};
    f.dm.Abrechnung.Open();
    QStringList rows;
    for (f.dm.Abrechnung.First(); !f.dm.Abrechnung.Eof(); f.dm.Abrechnung.Next())
        rows << f.dm.Abrechnung.FieldByName(u"Anzeigezeitraum"_s)->AsString() + u" = "_s +
                    f.dm.Abrechnung.FieldByName(u"AnzeigeGesamt"_s)->AsString();
    QCOMPARE(rows, (QStringList{u"Kalenderwoche: 1 = 02:00"_s, u"Kalenderwoche: 52 = 03:00"_s,
                                u"Kalenderwoche: 53 = 08:00"_s}));
}

// A NULL in Visible counts as hidden. The moves back to the first row set the caption to shown
// again, so each later "hidden" must come from a new signal.
void TestDM::toggleCaptionFollowsTheCategory() {
    Fixture f;
    f.db.exec(u"INSERT INTO Kategorien (Bezeichnung, Visible) VALUES ('a', 1), ('b', 0), "
              u"('c', NULL)"_s);
    f.dm.Kategorien.Open();
    QCOMPARE(f.caption, u"shown"_s);
    f.dm.Kategorien.Next();
    QCOMPARE(f.caption, u"hidden"_s);
    f.dm.Kategorien.First();
    QCOMPARE(f.caption, u"shown"_s);
    f.dm.Kategorien.Last();
    QCOMPARE(f.caption, u"hidden"_s);
    f.dm.Kategorien.First();
    // The new row is not posted; the signal has to come as soon as it is begun.
    f.dm.Kategorien.Append();
    QCOMPARE(f.caption, u"hidden"_s);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestDM)
#include "tst_dm.moc"
