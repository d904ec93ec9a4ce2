/*
 * Checks when two time entries share a stretch of time. Pairs of hand-made entries are compared
 * first, then a list is searched for an entry that overlaps, and last the same search runs over
 * rows of a temporary database. A time is a fraction of a day, and an end before its start runs
 * into the next day.
 */
#include "../TempDatabase.h"
#include "rules/EntryOverlap.h"
#include "rules/TimeArithmetic.h"
#include "store/StoredOverlap.h"
#include "store/TConnection.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

double day(int d) {
    return valueFromDate(QDate(2026, 12, d));
}

double hm(int h, int m = 0) {
    return valueFromTime(QTime(h, m));
}

EntryTimes entry(qint64 id, int d, double von, double bis, const QString &kategorie = {}) {
    return {id, day(d), von, bis, kategorie};
}

} // namespace

Q_DECLARE_METATYPE(EntryTimes)

class TestEntryOverlap : public QObject {
    Q_OBJECT

private slots:
    void overlap_data();
    void overlap();
    void theEntryItselfIsLeftOut();
    void candidatesAreTheNeighbouringDays();
};

void TestEntryOverlap::overlap_data() {
    QTest::addColumn<EntryTimes>("a");
    QTest::addColumn<EntryTimes>("b");
    QTest::addColumn<bool>("expected");

    // The fixed partner of the first rows, 8:00 to 12:00. Ends are exclusive: a start at 11:59
    // still overlaps, while an entry from 12:00 or until 8:00 merely touches.
    const EntryTimes morning = entry(1, 10, hm(8), hm(12));
    QTest::newRow("inside") << morning << entry(2, 10, hm(9), hm(10)) << true;
    QTest::newRow("start inside") << morning << entry(2, 10, hm(11, 59), hm(13)) << true;
    QTest::newRow("end inside") << morning << entry(2, 10, hm(7), hm(8, 1)) << true;
    QTest::newRow("same times") << morning << entry(2, 10, hm(8), hm(12)) << true;
    QTest::newRow("touching at the end") << morning << entry(2, 10, hm(12), hm(13)) << false;
    QTest::newRow("touching at the start") << morning << entry(2, 10, hm(6), hm(8)) << false;
    QTest::newRow("other day") << morning << entry(2, 11, hm(8), hm(12)) << false;
    QTest::newRow("no length inside") << morning << entry(2, 10, hm(9), hm(9)) << false;
    // 22:00–06:00 covers 22:00–24:00 of its day and 00:00–06:00 of the next.
    const EntryTimes night = entry(1, 10, hm(22), hm(6));
    QTest::newRow("night into next morning") << night << entry(2, 11, hm(5), hm(9)) << true;
    QTest::newRow("next morning into night") << entry(2, 11, hm(5), hm(9)) << night << true;
    QTest::newRow("night's own evening") << night << entry(2, 10, hm(23), hm(23, 30)) << true;
    QTest::newRow("night, same day's morning") << night << entry(2, 10, hm(5), hm(9)) << false;
    QTest::newRow("night touching next morning") << night << entry(2, 11, hm(6), hm(9)) << false;
    // The earlier night runs until 1:00 on the 10th and the other entry starts there at 0:30, so
    // they share 0:30 to 1:00.
    QTest::newRow("night before crossing in")
        << entry(2, 9, hm(23), hm(1)) << entry(1, 10, hm(0, 30), hm(2)) << true;
    // An end of 0:00 means midnight at the end of the day: 21:00 to 24:00 and 22:00 to 6:00 share
    // 22:00 to 24:00.
    QTest::newRow("two nights") << night << entry(2, 10, hm(21), hm(0)) << true;
    QTest::newRow("ending at midnight, next starting at midnight")
        << entry(1, 10, hm(20), hm(0)) << entry(2, 11, hm(0), hm(4)) << false;
    // The day value carries 15:00 as its fraction. It has to be dropped before the times are
    // added, or 8:00 to 12:00 would move away from 9:00 to 10:00.
    QTest::newRow("stored day with a time of day")
        << EntryTimes{1, day(10) + hm(15), hm(8), hm(12), {}} << entry(2, 10, hm(9), hm(10))
        << true;
}

void TestEntryOverlap::overlap() {
    QFETCH(EntryTimes, a);
    QFETCH(EntryTimes, b);
    QFETCH(bool, expected);
    QCOMPARE(entriesOverlap(a, b), expected);
    QCOMPARE(entriesOverlap(b, a), expected);
}

void TestEntryOverlap::theEntryItselfIsLeftOut() {
    const std::vector<EntryTimes> stored{entry(1, 10, hm(8), hm(12)),
                                         entry(2, 10, hm(13), hm(17), u"Projekt Nord"_s)};
    // A changed entry does not overlap its own stored times.
    QVERIFY(!firstOverlap(entry(1, 10, hm(9), hm(12, 30)), stored));
    // 9:00 to 14:00 also covers part of entry 1, but that has the same ID and is skipped; entry 2
    // from 13:00 is the hit.
    const auto found = firstOverlap(entry(1, 10, hm(9), hm(14)), stored);
    QVERIFY(found);
    QCOMPARE(found->id, 2);
    // A new entry has no ID yet and overlaps every stored one.
    const auto forNew = firstOverlap(entry(0, 10, hm(9), hm(14)), stored);
    QVERIFY(forNew);
    QCOMPARE(forNew->id, 1);
}

void TestEntryOverlap::candidatesAreTheNeighbouringDays() {
    TempDatabase db;
    QVERIFY(db.exec(u"INSERT INTO Kategorien (ID, Bezeichnung, Visible) VALUES (7, 'Nord', 1)"_s));
    // Each ID equals its day, so the IDs found below read as days.
    for (int d = 8; d <= 13; ++d)
        QVERIFY(
            db.exec(u"INSERT INTO Daten (ID, Datum, Von, Bis, Kategorie) VALUES (?, ?, ?, ?, ?)"_s,
                    {d, day(d), hm(22), hm(6), d == 9 ? QVariant(7) : QVariant()}));
    TConnection connection;
    connection.Open(db.file());
    const std::vector<EntryTimes> candidates = overlapCandidates(connection, day(10) + hm(15));
    QList<qint64> ids;
    for (const EntryTimes &candidate : candidates)
        ids << candidate.id;
    // A night reaches at most one day forward, so the day asked for and its two neighbours are
    // enough. The 15:00 in the day must not shift that window.
    QCOMPARE(ids, (QList<qint64>{9, 10, 11}));
    QCOMPARE(candidates.front().kategorie, u"Nord"_s);
    QVERIFY(candidates[1].kategorie.isEmpty());

    // The night of the 9th reaches into the morning of the 10th; the entry's own row is left out.
    const auto found = storedOverlap(connection, {10, day(10), hm(5), hm(7), {}});
    QVERIFY(found);
    QCOMPARE(found->id, 9);
    // 6:00 to 21:00 touches the end of the previous night, its own stored night is skipped by ID
    // 10, and the night of the 11th starts too late.
    QVERIFY(!storedOverlap(connection, {10, day(10), hm(6), hm(21), {}}));
}

QTEST_GUILESS_MAIN(TestEntryOverlap)
#include "tst_entryoverlap.moc"
