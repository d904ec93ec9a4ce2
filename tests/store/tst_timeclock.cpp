/*
 * Exercises the time clock against a real database file: a start is stored as a row in Stempeluhr,
 * and finish() turns it into an entry in Daten and clears the clock. Each test builds its own
 * Fixture, so nothing carries over between tests. Where a second program matters, a second
 * TConnection on the same file or plain SQL through db plays its part. Failures are provoked
 * inside the database with triggers or changed rows, and the tests then look at what is left in
 * both tables.
 */
#include "../TempDataModule.h"
#include "rules/TimeArithmetic.h"
#include "store/EDatabaseError.h"
#include "store/TDM.h"
#include "store/TTimeClock.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

double at(QDate day, QTime time) {
    return valueFromDateTime(QDateTime(day, time));
}

// The base class is constructed before the members, so dm and its connection already exist when
// clock is built on them.
struct Fixture : TempDataModule {
    TTimeClock clock{dm.ADOConnection1};

    // finish() books through this dataset, so it is opened before any test calls it.
    Fixture() { dm.Daten.Open(); }

    // Counts by SQL rather than through dm.Daten, so an unsaved record in the dataset does not
    // show up here.
    int entries() { return db.value(u"SELECT count(*) FROM Daten"_s).toInt(); }
};

} // namespace

class TestTimeClock : public QObject {
    Q_OBJECT

private slots:
    void startIsSeenByAnotherProgram();
    void secondStartIsRefused();
    void finishBooksTheEntry_data();
    void finishBooksTheEntry();
    void failedSaveKeepsItRunning();
    void endedElsewhereIsNotBookedTwice();
    void olderFileGetsTheTableAfterTheCopy();
    void clockTellsItsStart();
};

void TestTimeClock::startIsSeenByAnotherProgram() {
    Fixture f;
    QVERIFY(!f.clock.running());
    f.clock.start({at(QDate(2026, 3, 2), QTime(8, 12)), 5, u"10,00"_s});

    // A connection and clock of their own: the start can reach them only through the file, not
    // through anything f.clock remembers.
    TConnection other;
    other.Open(f.db.file());
    const auto seen = TTimeClock(other).running();
    QVERIFY(seen);
    QCOMPARE(seen->beginn, at(QDate(2026, 3, 2), QTime(8, 12)));
    QCOMPARE(seen->kategorie, 5);
    QCOMPARE(seen->aufschlag, u"10,00"_s);
}

void TestTimeClock::secondStartIsRefused() {
    Fixture f;
    f.clock.start({at(QDate(2026, 3, 2), QTime(8, 12)), 0, u"0,00"_s});
    TConnection other;
    other.Open(f.db.file());
    // Refused with the one that runs, for the window to name it.
    const auto running =
        TTimeClock(other).start({at(QDate(2026, 3, 2), QTime(9, 0)), 0, u"0,00"_s});
    QVERIFY(running);
    QCOMPARE(running->beginn, at(QDate(2026, 3, 2), QTime(8, 12)));
    // The refused start must not overwrite the first one: still 8:12, not 9:00.
    QCOMPARE(TTimeClock(other).running()->beginn, at(QDate(2026, 3, 2), QTime(8, 12)));
    // The database itself holds one row only, whoever writes it.
    QVERIFY(!f.db.exec(u"INSERT INTO Stempeluhr (ID, Beginn) VALUES (2, 1)"_s));
    QCOMPARE(f.db.value(u"SELECT count(*) FROM Stempeluhr"_s).toInt(), 1);
}

void TestTimeClock::finishBooksTheEntry_data() {
    QTest::addColumn<QDateTime>("beginn");
    QTest::addColumn<QDateTime>("ende");
    QTest::addColumn<QString>("aufschlag");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("gesamt");

    // Each row begins on this day, which is why the test can compare weekday and week with
    // constants.
    const QDate monday(2026, 3, 2);
    QTest::newRow("same day") << QDateTime(monday, QTime(8, 12)) << QDateTime(monday, QTime(16, 42))
                              << u"0,00"_s << u"0,00"_s << u"08:30"_s;
    // The end has an earlier time of day than the start; 22:30 to 01:15 must count as 2:45 and not
    // as a negative span.
    QTest::newRow("across midnight")
        << QDateTime(monday, QTime(22, 30)) << QDateTime(monday.addDays(1), QTime(1, 15))
        << u"0,00"_s << u"0,00"_s << u"02:45"_s;
    // "50" is stored as "50,00", and two hours with 50 percent on top give 03:00.
    QTest::newRow("surcharge normalised")
        << QDateTime(monday, QTime(8, 0)) << QDateTime(monday, QTime(10, 0)) << u"50"_s
        << u"50,00"_s << u"03:00"_s;
    // The text is kept as "-5,00", but the total is 00:00 and not the 01:54 that 95 percent of two
    // hours would give.
    QTest::newRow("negative surcharge")
        << QDateTime(monday, QTime(8, 0)) << QDateTime(monday, QTime(10, 0)) << u"-5"_s
        << u"-5,00"_s << u"00:00"_s;
}

void TestTimeClock::finishBooksTheEntry() {
    QFETCH(QDateTime, beginn);
    QFETCH(QDateTime, ende);
    QFETCH(QString, aufschlag);
    QFETCH(QString, stored);
    QFETCH(QString, gesamt);
    Fixture f;
    f.db.exec(u"INSERT INTO Kategorien (ID, Bezeichnung, Aufschlag, Visible) "
              u"VALUES (5, 'Nacht', '', 1)"_s);
    const TTimeClock::Running entry{valueFromDateTime(beginn), 5, aufschlag};
    f.clock.start(entry);
    // The same Running value goes to start() and finish(), since finish() refuses one that no
    // longer matches the stored clock.
    const qint64 id = f.clock.finish(f.dm.Daten, entry, valueFromDateTime(ende));

    QVERIFY(!f.clock.running());
    QSqlQuery q(f.db.database());
    // The value(n) calls below go by position in this column list, so a new column belongs at its
    // end.
    QVERIFY(q.exec(u"SELECT ID, Datum, Von, Bis, Gesamt, Aufschlag, Kategorie, Tag, Monat, Jahr, "
                   u"Wochentag, KW FROM Daten"_s));
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toLongLong(), id);
    QCOMPARE(dateFromValue(q.value(1).toDouble()), beginn.date());
    QCOMPARE(timeFromValue(q.value(2).toDouble()), beginn.time());
    // Bis is compared by its time of day alone. In the midnight case the entry stays on 2 March
    // with 01:15 as its end, and Tag, Monat and Jahr follow the start as well.
    QCOMPARE(timeFromValue(q.value(3).toDouble()), ende.time());
    QCOMPARE(DauerText(q.value(4).toDouble()), gesamt);
    QCOMPARE(q.value(5).toString(), stored);
    QCOMPARE(q.value(6).toInt(), 5);
    QCOMPARE(q.value(7).toInt(), beginn.date().day());
    QCOMPARE(q.value(8).toInt(), beginn.date().month());
    QCOMPARE(q.value(9).toInt(), beginn.date().year());
    // Monday is 2 in this column, whereas QDate::dayOfWeek() gives 1.
    QCOMPARE(q.value(10).toInt(), 2); // Monday
    QCOMPARE(q.value(11).toInt(), 10);
    QVERIFY(!q.next());
}

void TestTimeClock::failedSaveKeepsItRunning() {
    Fixture f;
    const TTimeClock::Running entry{at(QDate(2026, 3, 2), QTime(8, 0)), 0, u"0,00"_s};
    f.clock.start(entry);
    // The trigger makes each insert into Daten fail, so finish() breaks at the booking itself.
    QVERIFY(f.db.exec(u"CREATE TRIGGER refuse BEFORE INSERT ON Daten "
                      u"BEGIN SELECT RAISE(ABORT, 'voll'); END"_s));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                             f.clock.finish(f.dm.Daten, entry, at(QDate(2026, 3, 2), QTime(9, 0))));
    QVERIFY(f.clock.running());
    QCOMPARE(f.entries(), 0);
    // The dataset must be out of its insert state again, or the half-made record would get in the
    // way of the second attempt below.
    QCOMPARE(f.dm.Daten.state(), TDataSet::State::Browse);

    QVERIFY(f.db.exec(u"DROP TRIGGER refuse"_s));
    // With the trigger gone the very same call succeeds, so the failure has cost the user nothing.
    f.clock.finish(f.dm.Daten, entry, at(QDate(2026, 3, 2), QTime(9, 0)));
    QCOMPARE(f.entries(), 1);
    QVERIFY(!f.clock.running());
}

void TestTimeClock::endedElsewhereIsNotBookedTwice() {
    Fixture f;
    const TTimeClock::Running entry{at(QDate(2026, 3, 2), QTime(8, 0)), 0, u"0,00"_s};
    f.clock.start(entry);
    // Another program ends it and starts anew.
    QVERIFY(f.db.exec(u"DELETE FROM Stempeluhr"_s));
    // The new row starts at 9:00 while entry still says 8:00; that difference is what finish() has
    // to notice.
    QVERIFY(f.db.exec(u"INSERT INTO Stempeluhr (ID, Beginn) VALUES (1, ?)"_s,
                      {at(QDate(2026, 3, 2), QTime(9, 0))}));
    QVERIFY_THROWS_EXCEPTION(
        EDatabaseError, f.clock.finish(f.dm.Daten, entry, at(QDate(2026, 3, 2), QTime(10, 0))));
    QCOMPARE(f.entries(), 0);
    // The other program's clock runs on: the refused finish() neither books an entry nor deletes
    // the row.
    QCOMPARE(f.clock.running()->beginn, at(QDate(2026, 3, 2), QTime(9, 0)));
}

void TestTimeClock::olderFileGetsTheTableAfterTheCopy() {
    Fixture f;
    QVERIFY(f.db.exec(u"DROP TABLE Stempeluhr"_s));
    int announced = 0;
    // Starts as true so that the check below fails unless the callback has really looked and found
    // no table.
    bool tableAtAnnouncement = true;
    f.dm.ADOConnection1.BeforeWrite = [&] {
        ++announced;
        tableAtAnnouncement = f.db.value(u"SELECT count(*) FROM sqlite_master WHERE name = "
                                         u"'Stempeluhr'"_s)
                                  .toInt() > 0;
    };
    TTimeClock::addTableIfMissing(f.dm.ADOConnection1);
    QCOMPARE(announced, 1);
    QVERIFY(!tableAtAnnouncement);
    // Would fail on a missing table as well as on a stray row, so this also shows that the new
    // table can be queried.
    QVERIFY(!f.clock.running());
    // A file that has it is left alone, and nothing asks for a copy.
    TTimeClock::addTableIfMissing(f.dm.ADOConnection1);
    QCOMPARE(announced, 1);
}

// The start goes out as a value with every look, start and end; a failed end tells nothing.
void TestTimeClock::clockTellsItsStart() {
    Fixture f;
    QList<std::optional<QDateTime>> told;
    QObject::connect(&f.clock, &TTimeClock::clockChanged,
                     [&told](const std::optional<QDateTime> &start) { told << start; });
    // running() itself emits clockChanged, here with nullopt. An extra look between the steps
    // below would therefore upset the counted signals.
    QVERIFY(!f.clock.running());
    QCOMPARE(told, QList<std::optional<QDateTime>>{std::nullopt});
    const QDateTime start(QDate(2026, 3, 2), QTime(22, 30));
    const TTimeClock::Running entry{valueFromDateTime(start), 0, u"0,00"_s};
    f.clock.start(entry);
    QCOMPARE(told.size(), 2);
    QCOMPARE(told.back(), std::optional(start));
    QVERIFY(f.db.exec(u"CREATE TRIGGER refuse BEFORE INSERT ON Daten "
                      u"BEGIN SELECT RAISE(ABORT, 'voll'); END"_s));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                             f.clock.finish(f.dm.Daten, entry, at(QDate(2026, 3, 3), QTime(1, 0))));
    // Still two: the failed finish() must not report a stopped clock while the row is there.
    QCOMPARE(told.size(), 2);
    QVERIFY(f.db.exec(u"DROP TRIGGER refuse"_s));
    f.clock.finish(f.dm.Daten, entry, at(QDate(2026, 3, 3), QTime(1, 0)));
    QCOMPARE(told.size(), 3);
    // The successful end is reported as nullopt, the same value as for a clock that never ran.
    QCOMPARE(told.back(), std::nullopt);
}

QTEST_GUILESS_MAIN(TestTimeClock)
#include "tst_timeclock.moc"
