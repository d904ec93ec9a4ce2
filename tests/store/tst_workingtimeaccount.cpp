/*
 * Checks the working time account kept by the data module: its settings, the hours worked per day,
 * days off, vacation and the balance the module announces. Entries are changed through the
 * module's dataset or behind its back with SQL, and the account has to follow either way. The
 * clock stands at noon on Wednesday, 5 March 2025, and most tests start the account on Monday, 3
 * March, so three working days of eight hours are due. What must last is read again through a
 * second TDM on the same folder.
 */
#include "../TempDataModule.h"
#include "../TimeUnits.h"
#include "rules/AccountBalance.h"
#include "rules/TimeArithmetic.h"
#include "store/EDatabaseError.h"
#include "store/TDM.h"

#include <QSignalSpy>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Goes through the dataset, so the module learns of the change, and leaves the new entry current
// for a later Edit() or Delete(). Gesamt is set to one and a half times the duration on purpose:
// 8:00 to 12:00 must still count as 4 hours worked, not 6.
void addEntry(TDM &dm, QDate date, double von, double bis) {
    dm.Daten.Append();
    dm.Daten.FieldByName(u"Datum"_s)->setAsDateTime(valueFromDate(date));
    dm.Daten.FieldByName(u"Von"_s)->setAsDateTime(von);
    dm.Daten.FieldByName(u"Bis"_s)->setAsDateTime(bis);
    dm.Daten.FieldByName(u"Gesamt"_s)->setAsFloat(DauerVonBis(von, bis) * 1.5);
    dm.Daten.Post();
}

// Days are keyed by their whole day number, and a day without entries has no key, which is read as
// 0 here. worked() is asked afresh on each call, so changes made in between are seen.
double workedOn(TDM &dm, QDate date) {
    const WorkedDays &days = dm.Account.worked().days();
    const auto found = days.find(qint64(valueFromDate(date)));
    return found == days.end() ? 0 : found->second;
}

struct Fixture : TempDataModule {
    QString balance;

    // The signal is connected before the dataset is opened, so a balance told on opening is caught
    // as well.
    Fixture() : TempDataModule(fixedClock(QDateTime(QDate(2025, 3, 5), QTime(12, 0)))) {
        QObject::connect(&dm, &TDM::balanceChanged, [this](std::optional<double> told) {
            // No balance becomes an empty string, which keeps it apart from a balance of zero.
            balance = told ? BalanceText(*told) : QString();
        });
        dm.Daten.Open();
    }
};

} // namespace

class TestWorkingTimeAccount : public QObject {
    Q_OBJECT

private slots:
    void newDatabaseKeepsNoAccount();
    void settingsAreStoredAndRead();
    void workedDaysFollowEveryChange();
    void anotherProgramsChangeIsNoticed();
    void balanceTextAfterEveryChange();
    void daysOffAreStoredAndRemoved();
    void basicWageIsStoredApart();
    void withoutTheTablesNoBalance();
};

void TestWorkingTimeAccount::newDatabaseKeepsNoAccount() {
    Fixture f;
    const AccountSettings &settings = f.dm.Account.settings();
    QVERIFY(!settings.firstDay.isValid());
    QCOMPARE(settings.targets.size(), 1);
    // The index is the weekday as QDate counts it, from 1 for Monday to 7 for Sunday; index 0
    // stands for no day.
    QCOMPARE(settings.targets[0].perWeekday[1], 8.0 / 24);
    QCOMPARE(settings.targets[0].perWeekday[5], 8.0 / 24);
    QCOMPARE(settings.targets[0].perWeekday[6], 0.0);
    QCOMPARE(settings.targets[0].perWeekday[7], 0.0);
    QCOMPARE(settings.state, QString());
    QCOMPARE(settings.vacationDays, 30);
    // As long as no first day is set there is nothing to count from, so no balance is told.
    QCOMPARE(f.balance, QString());
}

void TestWorkingTimeAccount::settingsAreStoredAndRead() {
    Fixture f;
    AccountSettings settings = f.dm.Account.settings();
    settings.firstDay = QDate(2025, 3, 3);
    settings.openingBalance = -2.5 * hour;
    settings.state = u"HE"_s;
    settings.holidaySurcharge = u"100,00"_s;
    settings.vacationDays = 28;
    TargetHours later;
    later.validFrom = QDate(2025, 7, 1);
    // Eight values: the unused index 0, six hours for Monday to Friday, then Saturday and Sunday
    // free.
    later.perWeekday = {0, 6 * hour, 6 * hour, 6 * hour, 6 * hour, 6 * hour, 0, 0};
    settings.targets << later;
    int writes = 0;
    f.dm.ADOConnection1.BeforeWrite = [&writes] {
        ++writes;
    };
    f.dm.Account.store(settings);
    // One announcement covers the whole store, although the settings come with two sets of target
    // hours.
    QCOMPARE(writes, 1);

    TDM other{fixedClock()};
    other.connectTo(f.db.folder());
    const AccountSettings read = other.Account.settings();
    QCOMPARE(read.firstDay, settings.firstDay);
    QCOMPARE(read.openingBalance, settings.openingBalance);
    QCOMPARE(read.state, u"HE"_s);
    QCOMPARE(read.holidaySurcharge, u"100,00"_s);
    QCOMPARE(read.vacationDays, 28);
    QCOMPARE(read.targets.size(), 2);
    QCOMPARE(read.targets[1].validFrom, later.validFrom);
    QCOMPARE(read.targets[1].perWeekday, later.perWeekday);
    // A target holds from its validFrom day onwards: Monday, 30 June, still has 8 hours and
    // Tuesday, 1 July, already 6.
    QCOMPARE(read.targetOn(QDate(2025, 6, 30)), 8 * hour);
    QCOMPARE(read.targetOn(QDate(2025, 7, 1)), 6 * hour);
}

void TestWorkingTimeAccount::workedDaysFollowEveryChange() {
    Fixture f;
    const QDate monday(2025, 3, 3);
    QCOMPARE(workedOn(f.dm, monday), 0.0);
    addEntry(f.dm, monday, 8 * hour, 12 * hour);
    addEntry(f.dm, monday, 22 * hour, 2 * hour); // across midnight, on its start day
    // 4 hours from the morning plus 4 from 22:00 to 2:00. Rounding to whole minutes takes care of
    // floating-point error in the day fractions.
    QCOMPARE(qRound(workedOn(f.dm, monday) / hour * 60), 8 * 60);
    QCOMPARE(workedOn(f.dm, monday.addDays(1)), 0.0);

    // Moving the current (last) entry to Tuesday changes both days.
    f.dm.Daten.Edit();
    f.dm.Daten.FieldByName(u"Datum"_s)->setAsDateTime(valueFromDate(monday.addDays(1)));
    f.dm.Daten.Post();
    QCOMPARE(qRound(workedOn(f.dm, monday) / hour * 60), 4 * 60);
    QCOMPARE(qRound(workedOn(f.dm, monday.addDays(1)) / hour * 60), 4 * 60);

    f.dm.Daten.Delete();
    QCOMPARE(workedOn(f.dm, monday.addDays(1)), 0.0);
    // Tuesday must be gone from the map altogether and not stay behind with 0 hours.
    QCOMPARE(f.dm.Account.worked().days().size(), size_t(1));
}

void TestWorkingTimeAccount::anotherProgramsChangeIsNoticed() {
    Fixture f;
    const QDate monday(2025, 3, 3);
    addEntry(f.dm, monday, 8 * hour, 12 * hour);
    QCOMPARE(qRound(workedOn(f.dm, monday) / hour), 4);
    QVERIFY(f.db.exec(u"UPDATE Daten SET Bis = ?"_s, {16 * hour}));
    // 8:00 to 16:00 now, though the change never passed through the module's dataset.
    QCOMPARE(qRound(workedOn(f.dm, monday) / hour), 8);

    // An entry of this connection that the data module did not report.
    QSqlQuery own(f.dm.ADOConnection1.database());
    // Runs on the module's own connection but past its dataset. Gesamt is not given, so the 6
    // hours can come only from Von and Bis, 0.25 to 0.5 of a day.
    QVERIFY(own.exec(u"INSERT INTO Daten (Datum, Von, Bis) VALUES (%1, 0.25, 0.5)"_s.arg(
        valueFromDate(monday.addDays(1)))));
    QCOMPARE(qRound(workedOn(f.dm, monday.addDays(1)) / hour), 6);
}

void TestWorkingTimeAccount::balanceTextAfterEveryChange() {
    Fixture f;
    AccountSettings settings = f.dm.Account.settings();
    settings.firstDay = QDate(2025, 3, 3);
    f.dm.Account.store(settings);
    f.dm.accountChanged();
    // Monday, Tuesday and today, Wednesday, at 8 hours each with nothing worked.
    QCOMPARE(f.balance, u"-24:00"_s);
    addEntry(f.dm, QDate(2025, 3, 4), 7 * hour, 17.5 * hour);
    // 7:00 to 17:30 is 10.5 hours, and -24 + 10.5 = -13.5. Had Gesamt with its surcharge been
    // counted, the text would be -08:15.
    QCOMPARE(f.balance, u"-13:30"_s);
    f.dm.Daten.Delete();
    QCOMPARE(f.balance, u"-24:00"_s);
}

void TestWorkingTimeAccount::daysOffAreStoredAndRemoved() {
    Fixture f;
    AccountSettings settings = f.dm.Account.settings();
    settings.firstDay = QDate(2025, 3, 3);
    f.dm.Account.store(settings);
    // The ID is given as 0 here; the one needed for removal is read back from the settings.
    f.dm.Account.addDayOff({0, QDate(2025, 3, 3), QDate(2025, 3, 4), DayOffKind::Vacation});
    f.dm.Account.addDayOff({0, QDate(2025, 3, 5), QDate(2025, 3, 5), DayOffKind::Sickness});
    QCOMPARE(f.dm.Account.settings().daysOff.size(), 2);
    // Vacation on two days and sickness on the third cover all three targets, so nothing is owed.
    QCOMPARE(qRound(f.dm.Account.balance() / hour), 0);
    // From 3 March nine full months: 22,5 of 30 days, counted as 23 (§ 5 BUrlG).
    QCOMPARE(f.dm.Account.remainingVacation(2025), 21);
    f.dm.Account.removeDayOff(f.dm.Account.settings().daysOff[0].id);
    QCOMPARE(f.dm.Account.settings().daysOff.size(), 1);
    QCOMPARE(f.dm.Account.settings().daysOff[0].kind, DayOffKind::Sickness);
    // Monday and Tuesday are owed again, 2 x 8 hours, while Wednesday stays covered by the
    // sickness.
    QCOMPARE(qRound(f.dm.Account.balance() / hour), -16);
    QCOMPARE(f.dm.Account.remainingVacation(2025), 23);
}

// The wage field stores itself; the settings dialog's store leaves it, and it leaves them.
void TestWorkingTimeAccount::basicWageIsStoredApart() {
    Fixture f;
    QVERIFY(!f.dm.Account.settings().basicWageCents);
    AccountSettings settings = f.dm.Account.settings();
    settings.state = u"SN"_s;
    f.dm.Account.store(settings);
    f.dm.Account.storeBasicWage(1999);
    // The column holds 19.99 while the settings count in cents, so the amount is converted when
    // stored and when read.
    QCOMPARE(f.db.value(u"SELECT Grundlohn FROM Arbeitszeitkonto"_s).toDouble(), 19.99);
    QCOMPARE(f.dm.Account.settings().basicWageCents, std::optional<qint64>(1999));
    QCOMPARE(f.dm.Account.settings().state, u"SN"_s);
    settings = f.dm.Account.settings();
    settings.vacationDays = 25;
    f.dm.Account.store(settings);
    TDM other{fixedClock()};
    other.connectTo(f.db.folder());
    QCOMPARE(other.Account.settings().basicWageCents, std::optional<qint64>(1999));
    QCOMPARE(other.Account.settings().vacationDays, 25);
    f.dm.Account.storeBasicWage(std::nullopt);
    // No wage is stored as NULL rather than 0 and is read back as an empty optional.
    QVERIFY(f.db.value(u"SELECT Grundlohn FROM Arbeitszeitkonto"_s).isNull());
    QVERIFY(!f.dm.Account.settings().basicWageCents);
}

void TestWorkingTimeAccount::withoutTheTablesNoBalance() {
    Fixture f;
    // Sets the first day past the module, so accountChanged() has to read it from the database to
    // arrive at -24:00.
    QVERIFY(
        f.db.exec(u"UPDATE Arbeitszeitkonto SET Beginn = ?"_s, {valueFromDate(QDate(2025, 3, 3))}));
    f.dm.accountChanged();
    QCOMPARE(f.balance, u"-24:00"_s);
    QVERIFY(f.db.exec(u"DROP TABLE Sollzeiten"_s));
    f.dm.accountChanged();
    // Without the target hours accountChanged() does not throw but tells that there is no balance;
    // asking for the settings directly does throw.
    QCOMPARE(f.balance, QString());
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, f.dm.Account.settings());
}

QTEST_GUILESS_MAIN(TestWorkingTimeAccount)
#include "tst_workingtimeaccount.moc"
