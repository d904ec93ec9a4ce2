/*
 * Checks the findings on working time that dm.Law reports for stored entries, for one being typed
 * and for a batch not stored yet. Entries go in through the dataset or directly into the file, and
 * the findings have to follow either way. A Finding holds a day, a rule, the value found and the
 * value required, in minutes for rest, breaks and the daily maximum.
 */
#include "../TempDataModule.h"
#include "../TimeUnits.h"
#include "store/TDM.h"
#include "rules/TimeArithmetic.h"

#include <QTest>

using namespace Qt::StringLiterals;
using WorkingTimeLaw::Finding;
using WorkingTimeLaw::Rule;

namespace {

double at(int h, int m = 0) {
    return (h * 60 + m) / 1440.0;
}

// Gesamt is set to one and a half times the duration on purpose. A check that used it in place of
// Von and Bis would report different minutes from those expected below.
void addEntry(TDM &dm, QDate date, double von, double bis) {
    dm.Daten.Append();
    dm.Daten.FieldByName(u"Datum"_s)->setAsDateTime(valueFromDate(date));
    dm.Daten.FieldByName(u"Von"_s)->setAsDateTime(von);
    dm.Daten.FieldByName(u"Bis"_s)->setAsDateTime(bis);
    dm.Daten.FieldByName(u"Gesamt"_s)->setAsFloat(DauerVonBis(von, bis) * 1.5);
    dm.Daten.Post();
}

struct Fixture : TempDataModule {
    Fixture() : TempDataModule(fixedClock(QDateTime(QDate(2027, 3, 5), QTime(12, 0)))) {
        dm.Daten.Open();
    }
};

const QDate monday(2027, 3, 1);
const QDate tuesday(2027, 3, 2);

} // namespace

class TestLawCheck : public QObject {
    Q_OBJECT

private slots:
    void periodFollowsEveryChange();
    void anotherProgramsEntryIsSeen();
    void entryAsTypedReplacesItsStoredVersion();
    void settingsOfTheAccountApply();
    void newEntriesJoinTheStoredOnes();
};

void TestLawCheck::periodFollowsEveryChange() {
    Fixture f;
    addEntry(f.dm, monday, at(14), at(23));
    addEntry(f.dm, tuesday, at(8, 30), at(12));
    const std::vector<Finding> before = f.dm.Law.period(monday, tuesday);
    QCOMPARE(before.size(), size_t(3)); // Monday's breaks and stretch, Tuesday's rest
    // From 23:00 to 8:30 is 9 h 30 min of rest where 11 h are required.
    QCOMPARE(before[2], (Finding{tuesday, Rule::Rest, 9 * 60 + 30, 11 * 60}));

    // Changed in place: the cached day follows.
    f.dm.Daten.setRecNo(2);
    f.dm.Daten.Edit();
    f.dm.Daten.FieldByName(u"Von"_s)->setAsDateTime(at(10));
    f.dm.Daten.Post();
    // A start at 10:00 makes the rest exactly 11 h, which is enough; Monday's two findings remain.
    QCOMPARE(f.dm.Law.period(monday, tuesday).size(), size_t(2));

    f.dm.Daten.setRecNo(1);
    f.dm.Daten.Delete();
    QCOMPARE(f.dm.Law.period(monday, tuesday).size(), size_t(0));
}

void TestLawCheck::anotherProgramsEntryIsSeen() {
    Fixture f;
    // Asked once while the table is empty, so that the days are already known when the row arrives
    // past the dataset.
    QCOMPARE(f.dm.Law.period(monday, tuesday).size(), size_t(0));
    QVERIFY(f.db.exec(u"INSERT INTO Daten (Datum, Von, Bis, Gesamt) VALUES (?, ?, ?, ?)"_s,
                      {valueFromDate(monday), at(6), at(17), 11 * hour}));
    const std::vector<Finding> findings = f.dm.Law.period(monday, tuesday);
    QCOMPARE(findings.size(), size_t(3));
    QCOMPARE(findings[0], (Finding{monday, Rule::DailyMaximum, 11 * 60, 10 * 60}));
}

void TestLawCheck::entryAsTypedReplacesItsStoredVersion() {
    Fixture f;
    addEntry(f.dm, monday, at(7), at(12));
    addEntry(f.dm, monday, at(12, 30), at(17, 45)); // 10:15 on Monday
    addEntry(f.dm, tuesday, at(6), at(8));
    // The dataset stands on the third entry after its Post. The IDs run on by one, so one less is
    // the second entry.
    const qint64 second = f.dm.Daten.FieldByName(u"ID"_s)->AsInteger() - 1;

    // A new entry on Monday: its day and the rest before Tuesday.
    std::vector<Finding> typed = f.dm.Law.forEntry(0, valueFromDate(monday), at(19), at(20));
    QCOMPARE(typed.size(), size_t(2));
    // 5 h and 5 h 15 min are stored, and the typed hour makes 11 h 15 min.
    QCOMPARE(typed[0], (Finding{monday, Rule::DailyMaximum, 11 * 60 + 15, 10 * 60}));
    // From the typed end at 20:00 to Tuesday's 6:00 are 10 h, so an entry can cause a finding on
    // the day after its own.
    QCOMPARE(typed[1], (Finding{tuesday, Rule::Rest, 10 * 60, 11 * 60}));

    // The stored second entry shortened as typed: it replaces what is stored.
    typed = f.dm.Law.forEntry(second, valueFromDate(monday), at(12, 30), at(16, 30));
    // Monday is now 5 h and 4 h. For these 9 h the break of 30 minutes is enough, and 16:30 to
    // 6:00 is rest enough.
    QCOMPARE(typed.size(), size_t(0));

    // Moved to Tuesday at 4:00, it leaves Monday: the rest from Monday's 12:00 is enough, that
    // from its stored end at 17:45 would not be.
    typed = f.dm.Law.forEntry(second, valueFromDate(tuesday), at(4), at(5));
    QCOMPARE(typed.size(), size_t(0));
    // The same times with ID 0 are a new entry. The stored one stays in place, and 17:45 to 4:00
    // is 10 h 15 min of rest.
    typed = f.dm.Law.forEntry(0, valueFromDate(tuesday), at(4), at(5));
    QCOMPARE(typed.size(), size_t(1));
    QCOMPARE(typed[0], (Finding{tuesday, Rule::Rest, 10 * 60 + 15, 11 * 60}));
    // Nothing stored changed: Monday still has 10:15 with 30 minutes of breaks.
    QCOMPARE(f.dm.Law.period(monday, monday).size(), size_t(2));
}

void TestLawCheck::settingsOfTheAccountApply() {
    Fixture f;
    QVERIFY(!f.dm.Law.active());
    addEntry(f.dm, monday, at(14), at(18));
    addEntry(f.dm, tuesday, at(4, 30), at(8));
    // 18:00 to 4:30 is 10 h 30 min of rest. The finding is reported although the check is not
    // active yet: period does not depend on active.
    QCOMPARE(f.dm.Law.period(tuesday, tuesday).size(), size_t(1));
    AccountSettings settings = f.dm.Account.settings();
    settings.firstDay = QDate(2027, 1, 1);
    QVERIFY(settings.checksLaw());
    settings.shortRest = true;
    f.dm.Account.store(settings);
    QVERIFY(f.dm.Law.active());
    // With shortRest the same 10 h 30 min are accepted.
    QCOMPARE(f.dm.Law.period(tuesday, tuesday).size(), size_t(0));

    // 1 May 2027 in Bavaria is a holiday on a Saturday.
    const QDate mayDay(2027, 5, 1);
    // Work on each day but Sunday until 26 June, which is 56 days after 1 May, leaves no free
    // weekday that could replace the holiday.
    for (QDate day = QDate(2027, 3, 6); day <= QDate(2027, 6, 26); day = day.addDays(1))
        if (day.dayOfWeek() != Qt::Sunday)
            addEntry(f.dm, day, at(8), at(12));
    // Without a state 1 May is an ordinary Saturday, so the missing free day is not reported.
    QCOMPARE(f.dm.Law.period(mayDay, mayDay).size(), size_t(0));
    settings.state = u"BY"_s;
    f.dm.Account.store(settings);
    const std::vector<Finding> findings = f.dm.Law.period(mayDay, mayDay);
    QCOMPARE(findings.size(), size_t(1));
    QCOMPARE(findings[0], (Finding{mayDay, Rule::HolidayReplacement, 0, 56}));
}

void TestLawCheck::newEntriesJoinTheStoredOnes() {
    Fixture f;
    addEntry(f.dm, monday, at(7), at(12));
    addEntry(f.dm, QDate(2027, 3, 4), at(6), at(8));
    QCOMPARE(f.dm.Law.forNewEntries({}).size(), size_t(0));
    // Monday 7:00-12:00 and 12:30-17:45 together; Wednesday until 22:00 before Thursday 6:00.
    const std::vector<Finding> findings =
        f.dm.Law.forNewEntries({{valueFromDate(monday), at(12, 30), at(17, 45)},
                                {valueFromDate(QDate(2027, 3, 3)), at(20), at(22)}});
    QCOMPARE(findings.size(), size_t(3));
    QCOMPARE(findings[0], (Finding{monday, Rule::DailyMaximum, 10 * 60 + 15, 10 * 60}));
    QCOMPARE(findings[1], (Finding{monday, Rule::Breaks, 30, 45}));
    // The finding falls on Thursday, which has a stored entry and no new one: the days after the
    // new entries are looked at too.
    QCOMPARE(findings[2], (Finding{QDate(2027, 3, 4), Rule::Rest, 8 * 60, 11 * 60}));
    // Nothing was stored.
    QCOMPARE(f.dm.Law.period(monday, QDate(2027, 3, 7)).size(), size_t(0));
}

QTEST_GUILESS_MAIN(TestLawCheck)
#include "tst_lawcheck.moc"
