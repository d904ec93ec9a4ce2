/*
 * Checks the working time account: the balance up to a day, its split into weeks, months and
 * years, vacation days, and the conversion between durations and text. Small helpers turn short
 * strings into settings, worked time per day and days off, so that a test case fits into one data
 * row. Durations are fractions of a day throughout and are compared as whole minutes. Two tests
 * set the results against each other or against a plain day-by-day sum, with random worked time
 * from a fixed seed, so a failure can be repeated.
 */
#include "../TimeUnits.h"
#include "rules/AccountBalance.h"
#include "rules/Holidays.h"
#include "rules/TimeArithmetic.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QDate day(const QString &text) {
    return QDate::fromString(text, Qt::ISODate);
}

// Monday to Friday 8 hours from the beginning.
AccountSettings standard(const QString &first) {
    AccountSettings settings;
    settings.firstDay = day(first);
    TargetHours target;
    // Indices follow QDate::dayOfWeek(), 1 for Monday to 7 for Sunday. Saturday and Sunday are not
    // set, and the tests rely on them having no target.
    for (int d = 1; d <= 5; ++d)
        target.perWeekday[size_t(d)] = 8.0 / 24;
    settings.targets << target;
    return settings;
}

// "2025-03-03 08:00-16:30": the entry's worked time on its start day.
WorkedDays entries(const QStringList &lines) {
    WorkedDays worked;
    for (const QString &line : lines) {
        const QStringList parts = line.split(u' ');
        const QStringList times = parts[1].split(u'-');
        const double von = valueFromTime(QTime::fromString(times[0], u"HH:mm"_s));
        const double bis = valueFromTime(QTime::fromString(times[1], u"HH:mm"_s));
        // Several entries on one day add up. An entry past midnight belongs wholly to the day it
        // starts on: 22:00-06:00 gives that day 8 hours.
        worked[qint64(valueFromDate(day(parts[0])))] += DauerVonBis(von, bis);
    }
    return worked;
}

// "2025-03-03..2025-03-04 U" (U Urlaub, K Krank, F Freizeitausgleich).
QList<DayOff> daysOff(const QStringList &lines) {
    QList<DayOff> list;
    for (const QString &line : lines) {
        // A single date without ".." serves as both first and last day.
        const QStringList range = line.section(u' ', 0, 0).split(u".."_s);
        const QChar kind = line.back();
        // Letters other than U and K end up as time off in lieu, so a typing error in a data row
        // would not be noticed here.
        list << DayOff{0, day(range[0]), day(range.value(1, range[0])),
                       kind == u'U'   ? DayOffKind::Vacation
                       : kind == u'K' ? DayOffKind::Sickness
                                      : DayOffKind::TimeOffInLieu};
    }
    return list;
}

// Rounds to the nearest minute, since fractions of a day such as 8.0 / 24 are not exact in binary
// and a direct comparison could fail by a tiny amount.
qint64 minutes(double duration) {
    return std::llround(duration / minute);
}

} // namespace

class TestAccountBalance : public QObject {
    Q_OBJECT

private slots:
    void balance_data();
    void balance();
    void weeksOfAYear();
    void periodsEndWithTheBalance_data();
    void periodsEndWithTheBalance();
    void balanceIsTheSumOverEveryDay();
    void plannedDaysOff_data();
    void plannedDaysOff();
    void vacationDaysTaken();
    void vacationOfAYear_data();
    void vacationOfAYear();
    void balanceText_data();
    void balanceText();
    void dauerAusText_data();
    void dauerAusText();
};

void TestAccountBalance::balance_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<int>("opening"); // minutes
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("change"); // "yyyy-MM-dd h": from then h hours Monday to Friday
    QTest::addColumn<QStringList>("worked");
    QTest::addColumn<QStringList>("off");
    QTest::addColumn<QString>("today");
    QTest::addColumn<int>("expected"); // minutes

    const QStringList none;
    // 3 March 2025 is a Monday: 9 plus 8 hours worked less two targets of 8 hours leave 60
    // minutes.
    QTest::newRow("two days, one hour over")
        << u"2025-03-03"_s << 0 << QString() << QString()
        << QStringList{u"2025-03-03 08:00-17:00"_s, u"2025-03-04 08:00-16:00"_s} << none
        << u"2025-03-04"_s << 60;
    QTest::newRow("negative opening balance")
        << u"2025-03-03"_s << -150 << QString() << QString()
        << QStringList{u"2025-03-03 08:00-17:00"_s, u"2025-03-04 08:00-16:00"_s} << none
        << u"2025-03-04"_s << -90;
    QTest::newRow("weekend without target")
        << u"2025-03-08"_s << 0 << QString() << QString()
        << QStringList{u"2025-03-08 10:00-12:00"_s} << none << u"2025-03-09"_s << 120;
    // The entry of 2 March drops out whole, even its hour after midnight on the first day. The 8
    // hours from 22:00 count in full on 3 March and meet its target.
    QTest::newRow("across midnight on the start day, none before the first day")
        << u"2025-03-03"_s << 0 << QString() << QString()
        << QStringList{u"2025-03-02 23:00-01:00"_s, u"2025-03-03 22:00-06:00"_s} << none
        << u"2025-03-03"_s << 0;
    // Good Friday and Easter Monday have no target, and the weekend has none anyway, so only
    // Tuesday's 8 hours are due, and they are worked.
    QTest::newRow("Easter holidays in a state")
        << u"2025-04-18"_s << 0 << u"NW"_s << QString() << QStringList{u"2025-04-22 08:00-16:00"_s}
        << none << u"2025-04-22"_s << 0;
    // The same days without a state: Friday and Monday now each miss 8 hours, 960 minutes
    // together.
    QTest::newRow("no holidays without a state")
        << u"2025-04-18"_s << 0 << QString() << QString()
        << QStringList{u"2025-04-22 08:00-16:00"_s} << none << u"2025-04-22"_s << -960;
    QTest::newRow("worked on a holiday")
        << u"2025-05-01"_s << 0 << u"BY"_s << QString() << QStringList{u"2025-05-01 09:00-12:30"_s}
        << none << u"2025-05-01"_s << 210;
    // Monday and Tuesday still need 8 hours; from Wednesday on it is 6 a day, 34 hours in all.
    QTest::newRow("target changes on Wednesday")
        << u"2025-03-03"_s << 0 << QString() << u"2025-03-05 6"_s << none << none << u"2025-03-07"_s
        << -(8 + 8 + 6 + 6 + 6) * 60;
    // The later target already applies on the first day, so both days need 4 hours instead of 8.
    QTest::newRow("target change before the first day")
        << u"2025-03-03"_s << 0 << QString() << u"2024-01-01 4"_s << none << none << u"2025-03-04"_s
        << -8 * 60;
    QTest::newRow("vacation is credited")
        << u"2025-03-03"_s << 0 << QString() << QString() << none
        << QStringList{u"2025-03-03..2025-03-04 U"_s} << u"2025-03-05"_s << -480;
    // The sick day is balanced by its credit, while the day in lieu costs its 8 hours: that is how
    // overtime gets used up.
    QTest::newRow("sick credited, time off in lieu not")
        << u"2025-03-03"_s << 0 << QString() << QString() << none
        << QStringList{u"2025-03-03 K"_s, u"2025-03-04 F"_s} << u"2025-03-04"_s << -480;
    // A day is never credited twice: the absence fills what the work leaves of the target.
    QTest::newRow("work on a vacation day, the credit fills the rest")
        << u"2025-03-03"_s << 0 << QString() << QString()
        << QStringList{u"2025-03-03 10:00-12:00"_s} << QStringList{u"2025-03-03 U"_s}
        << u"2025-03-03"_s << 0;
    QTest::newRow("a whole day's work on a sick day, no credit")
        << u"2025-03-03"_s << 0 << QString() << QString()
        << QStringList{u"2025-03-03 08:00-16:00"_s} << QStringList{u"2025-03-03 K"_s}
        << u"2025-03-03"_s << 0;
    // With 10 hours worked nothing of the target is left to credit, and the credit does not turn
    // negative: 2 hours stay as a surplus.
    QTest::newRow("more work than the target on a vacation day counts")
        << u"2025-03-03"_s << 0 << QString() << QString()
        << QStringList{u"2025-03-03 07:00-17:00"_s} << QStringList{u"2025-03-03 U"_s}
        << u"2025-03-03"_s << 120;
    // Monday needs no credit, Tuesday gets 5 hours on top of the 3 worked, and the remaining three
    // days get 8 hours each.
    QTest::newRow("a week of vacation over two days of work")
        << u"2025-03-03"_s << 0 << QString() << QString()
        << QStringList{u"2025-03-03 08:00-16:00"_s, u"2025-03-04 08:00-11:00"_s}
        << QStringList{u"2025-03-03..2025-03-07 U"_s} << u"2025-03-07"_s << 0;
    QTest::newRow("time off in lieu over work: the work counts")
        << u"2025-03-03"_s << 0 << QString() << QString()
        << QStringList{u"2025-03-03 08:00-12:00"_s} << QStringList{u"2025-03-03 F"_s}
        << u"2025-03-03"_s << -240;
    // Before the account starts, the balance is the opening balance alone.
    QTest::newRow("first day still ahead") << u"2025-03-10"_s << -45 << QString() << QString()
                                           << none << none << u"2025-03-04"_s << -45;
}

void TestAccountBalance::balance() {
    QFETCH(QString, first);
    QFETCH(int, opening);
    QFETCH(QString, state);
    QFETCH(QString, change);
    QFETCH(QStringList, worked);
    QFETCH(QStringList, off);
    QFETCH(QString, today);
    QFETCH(int, expected);

    AccountSettings settings = standard(first);
    settings.openingBalance = opening * minute;
    settings.state = state;
    if (!change.isEmpty()) {
        TargetHours later;
        later.validFrom = day(change.section(u' ', 0, 0));
        for (int d = 1; d <= 5; ++d)
            later.perWeekday[size_t(d)] = change.section(u' ', 1).toDouble() / 24;
        // Appended after the target without a start date, so the list stays in order of validity.
        settings.targets << later;
    }
    settings.daysOff = daysOff(off);
    QCOMPARE(minutes(accountBalance(settings, entries(worked), day(today))), qint64(expected));
}

void TestAccountBalance::weeksOfAYear() {
    const AccountSettings settings = standard(u"2025-03-05"_s);
    // The account starts on a Wednesday and today is a Thursday, so the first and the last week
    // are both cut short. Weeks before the start are not listed.
    const QList<AccountPeriod> weeks =
        accountPeriods(settings, entries({u"2025-03-17 08:00-18:00"_s}), AccountMode::Weeks, 2025,
                       day(u"2025-03-20"_s));
    QCOMPARE(weeks.size(), 3);
    QCOMPARE(weeks[0].number, 10);
    QCOMPARE(weeks[0].first, day(u"2025-03-03"_s));
    // The week is shown from its Monday, but only Wednesday to Friday count: 3 times 8 hours.
    QCOMPARE(minutes(weeks[0].target), 24 * 60);
    QCOMPARE(minutes(weeks[0].balance), -24 * 60);
    QCOMPARE(minutes(weeks[1].target), 40 * 60);
    QCOMPARE(minutes(weeks[2].target), 32 * 60);
    QCOMPARE(minutes(weeks[2].worked), 10 * 60);
    QCOMPARE(minutes(weeks[2].difference()), -22 * 60);
    // The balance runs on over the weeks: -24 - 40 - 22 = -86 hours.
    QCOMPARE(minutes(weeks[2].balance), -86 * 60);

    // 2026 begins on a Thursday: its week 1 starts on 29 December 2025; 2026 has 53 weeks.
    const QList<AccountPeriod> all = accountPeriods(standard(u"2020-01-01"_s), {},
                                                    AccountMode::Weeks, 2026, day(u"2027-06-01"_s));
    // Today lies well after the end of 2026, so no week is missing at the end of the list.
    QCOMPARE(all.size(), 53);
    QCOMPARE(all.constFirst().first, day(u"2025-12-29"_s));
    QCOMPARE(all.constLast().last, day(u"2027-01-03"_s));
}

void TestAccountBalance::periodsEndWithTheBalance_data() {
    QTest::addColumn<AccountMode>("mode");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("count");
    QTest::newRow("weeks") << AccountMode::Weeks << 2025 << 25;
    QTest::newRow("months") << AccountMode::Months << 2025 << 6;
    // Listing by years covers the whole account, here 2023 to 2025, and is called with 0 as the
    // year.
    QTest::newRow("years") << AccountMode::Years << 0 << 3;
}

// The last period's balance is the balance of today, and each period's balance is the one
// before plus its difference.
void TestAccountBalance::periodsEndWithTheBalance() {
    QFETCH(AccountMode, mode);
    QFETCH(int, year);
    QFETCH(int, count);
    AccountSettings settings = standard(u"2023-02-15"_s);
    settings.openingBalance = -7.5 / 24;
    settings.state = u"BE"_s;
    settings.daysOff = daysOff({u"2025-01-02..2025-01-10 U"_s, u"2025-03-03 F"_s});
    WorkedDays worked;
    QRandomGenerator random(19);
    // The entries begin before the first day of the account and go on after today, so both ends of
    // the range have something to leave out.
    for (QDate d = day(u"2023-01-01"_s); d <= day(u"2025-06-30"_s); d = d.addDays(1))
        worked[qint64(valueFromDate(d))] = random.bounded(600) * minute;
    const QDate today = day(u"2025-06-18"_s);
    const QList<AccountPeriod> periods = accountPeriods(settings, worked, mode, year, today);
    QCOMPARE(periods.size(), count);
    QCOMPARE(minutes(periods.constLast().balance),
             minutes(accountBalance(settings, worked, today)));
    // Starts at the second period, as the first has no predecessor in the list. Within 2025 it
    // already carries what came before that year.
    for (qsizetype i = 1; i < periods.size(); ++i)
        QCOMPARE(minutes(periods[i].balance),
                 minutes(periods[i - 1].balance + periods[i].difference()));
}

void TestAccountBalance::plannedDaysOff_data() {
    // count is the length of the whole list, number picks the period to look at. Coming periods
    // are listed if they hold planned credit: the vacation next week adds week 26, but the time
    // off in lieu in August adds nothing.
    QTest::addColumn<AccountMode>("mode");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("number");
    QTest::addColumn<int>("creditHours");
    QTest::addColumn<int>("plannedHours");
    // Today Wednesday 18 June 2025; Urlaub yesterday, Krank the rest of the week, Urlaub next
    // week and on 5 January 2026, Freizeitausgleich on 4 August.
    QTest::newRow("this week") << AccountMode::Weeks << 2025 << 26 << 25 << 8 << 16;
    QTest::newRow("next week, all to come") << AccountMode::Weeks << 2025 << 26 << 26 << 0 << 40;
    // 16 hours for the rest of this week and 40 for the next make 56. Yesterday's 8 hours have
    // already come and stand under credit.
    QTest::newRow("this month") << AccountMode::Months << 2025 << 6 << 6 << 8 << 56;
    QTest::newRow("this year") << AccountMode::Years << 0 << 2 << 2025 << 8 << 56;
    QTest::newRow("next year") << AccountMode::Years << 0 << 2 << 2026 << 0 << 8;
    // 5 January 2026 is the Monday of week 2. Week 1 has nothing planned and is left out, so the
    // list has a single entry.
    QTest::newRow("next year's weeks") << AccountMode::Weeks << 2026 << 1 << 2 << 0 << 8;
}

// Days off to come show in their period, and count in no balance before they have come.
void TestAccountBalance::plannedDaysOff() {
    QFETCH(AccountMode, mode);
    QFETCH(int, year);
    QFETCH(int, count);
    QFETCH(int, number);
    QFETCH(int, creditHours);
    QFETCH(int, plannedHours);
    AccountSettings settings = standard(u"2025-01-01"_s);
    // 19 June 2025 is Corpus Christi, a holiday in some states but not in Berlin. In one of those
    // states the day would have no target and so no planned hours.
    settings.state = u"BE"_s;
    settings.daysOff =
        daysOff({u"2025-06-17 U"_s, u"2025-06-19..2025-06-20 K"_s, u"2025-06-23..2025-06-27 U"_s,
                 u"2025-08-04 F"_s, u"2026-01-05 U"_s});
    const WorkedDays worked = entries({u"2025-06-16 08:00-17:00"_s});
    const QDate today = day(u"2025-06-18"_s);
    const QList<AccountPeriod> periods = accountPeriods(settings, worked, mode, year, today);
    QCOMPARE(periods.size(), count);
    // Searched by number because the position does not follow from it: week 2 of 2026 is the first
    // in its list.
    const auto found =
        std::find_if(periods.cbegin(), periods.cend(),
                     [number](const AccountPeriod &p) { return p.number == number; });
    QVERIFY(found != periods.cend());
    QCOMPARE(minutes(found->credit), qint64(creditHours * 60));
    QCOMPARE(minutes(found->planned), qint64(plannedHours * 60));
    // The balance of every period from today on is today's.
    const qint64 balance = minutes(accountBalance(settings, worked, today));
    // A period that reaches beyond today adds neither target nor credit for the days to come, so
    // its balance stays that of today.
    for (const AccountPeriod &period : periods)
        if (period.last >= today)
            QCOMPARE(minutes(period.balance), balance);
    QCOMPARE(minutes(periods.constLast().balance), balance);
}

// The balance against a walk over every day written out plainly, over twenty years with a
// change of target hours, holidays and days off.
void TestAccountBalance::balanceIsTheSumOverEveryDay() {
    AccountSettings settings = standard(u"2006-01-01"_s);
    settings.openingBalance = 12.25 / 24;
    settings.state = u"TH"_s;
    TargetHours later;
    later.validFrom = day(u"2016-07-01"_s);
    for (int d = 1; d <= 6; ++d)
        later.perWeekday[size_t(d)] = d == 6 ? 2.0 / 24 : 6.5 / 24;
    settings.targets << later;
    // 20 September 2019 is a holiday in Thuringia and falls into the vacation. With no target on
    // that day there is nothing to credit.
    settings.daysOff =
        daysOff({u"2019-09-16..2019-09-27 U"_s, u"2021-02-01..2021-02-03 K"_s, u"2024-12-23 F"_s});
    WorkedDays worked;
    QRandomGenerator random(2006);
    // Runs past both ends of the account. About one day in seven gets no entry at all, which is a
    // different case from a day with 0 minutes.
    for (QDate d = day(u"2005-12-01"_s); d <= day(u"2026-02-01"_s); d = d.addDays(1))
        if (random.bounded(7) != 0)
            worked[qint64(valueFromDate(d))] = random.bounded(720) * minute;
    const QDate today = day(u"2025-12-31"_s);

    // The opening balance of 12.25 hours in minutes. The sum is kept in whole minutes, so no
    // rounding error builds up over some 7300 days.
    qint64 expected = 12 * 60 + 15;
    for (QDate d = settings.firstDay; d <= today; d = d.addDays(1)) {
        // Holidays come from the same function the account can use, so this test is about the
        // summing and not about the calendar.
        const bool holiday = !Holidays::nameOf(d, u"TH"_s).isEmpty();
        // Before July 2016 the target is written out again as 8 hours from Monday to Friday; after
        // that it is read from the changed target, with 2 hours on Saturdays.
        const qint64 target =
            holiday ? 0
                    : minutes(d >= later.validFrom ? later.perWeekday[size_t(d.dayOfWeek())]
                                                   : (d.dayOfWeek() <= 5 ? 8.0 / 24 : 0));
        const qint64 done = minutes(
            worked.count(qint64(valueFromDate(d))) ? worked.at(qint64(valueFromDate(d))) : 0);
        expected += done - target;
        // The ranges repeat the vacation and the sick days set above and must change with them.
        // The day in lieu in December 2024 is left out because it earns no credit.
        const bool credited = (d >= day(u"2019-09-16"_s) && d <= day(u"2019-09-27"_s)) ||
                              (d >= day(u"2021-02-01"_s) && d <= day(u"2021-02-03"_s));
        // What the day's work leaves of its target.
        if (credited)
            expected += std::max<qint64>(0, target - done);
    }
    QCOMPARE(minutes(accountBalance(settings, worked, today)), expected);
}

void TestAccountBalance::vacationDaysTaken() {
    AccountSettings settings = standard(u"2025-01-01"_s);
    settings.state = u"BY"_s;
    // Two weeks around Whit Monday (9 June) and the weekends: 9 working days; one day in 2026.
    settings.daysOff =
        daysOff({u"2025-06-02..2025-06-15 U"_s, u"2025-06-16 K"_s, u"2025-12-31..2026-01-02 U"_s});
    // The leading colons are needed: inside the class the plain name means the test method. 9 days
    // in June and 31 December make 10; the sick day does not count.
    QCOMPARE(::vacationDaysTaken(settings, 2025), 10);
    // The absence is split at the turn of the year. 1 January is a holiday, which leaves Friday, 2
    // January.
    QCOMPARE(::vacationDaysTaken(settings, 2026), 1);
    QCOMPARE(::vacationDaysTaken(settings, 2024), 0);
}

void TestAccountBalance::balanceText_data() {
    QTest::addColumn<double>("balance");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << 0.0 << u"00:00"_s;
    // 20 seconds round to zero, and zero is written without a sign.
    QTest::newRow("less than half a minute") << 20.0 / 86400 << u"00:00"_s;
    QTest::newRow("positive") << 5.5 / 24 << u"+05:30"_s;
    // One minute more than 12 hours shows that hours and minutes are taken from the absolute
    // value, with the sign in front.
    QTest::newRow("negative") << -(12.0 / 24 + minute) << u"-12:01"_s;
    QTest::newRow("beyond a day") << 100.25 / 24 << u"+100:15"_s;
}

void TestAccountBalance::balanceText() {
    QFETCH(double, balance);
    QFETCH(QString, expected);
    QCOMPARE(BalanceText(balance), expected);
}

void TestAccountBalance::dauerAusText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("expected"); // minutes
    QTest::newRow("hours and minutes") << u"7:30"_s << true << 450;
    QTest::newRow("two-digit hours") << u"08:00"_s << true << 480;
    QTest::newRow("hours only") << u"8"_s << true << 480;
    QTest::newRow("zero") << u"0:00"_s << true << 0;
    // The sign covers the minutes too: -(12 * 60 + 15) = -735.
    QTest::newRow("negative") << u"-12:15"_s << true << -735;
    // Blanks are accepted at both ends and after the sign.
    QTest::newRow("plus sign, blanks") << u" + 3:05 "_s << true << 185;
    QTest::newRow("beyond a day") << u"120:00"_s << true << 7200;
    QTest::newRow("empty") << QString() << false << 0;
    // Sixty minutes are refused, not carried over into 8:00.
    QTest::newRow("minutes over 59") << u"7:60"_s << false << 0;
    QTest::newRow("one minute digit") << u"7:5"_s << false << 0;
    QTest::newRow("decimal comma") << u"7,5"_s << false << 0;
    QTest::newRow("letters") << u"acht"_s << false << 0;
}

void TestAccountBalance::dauerAusText() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, expected);
    // An empty optional means unreadable text, which keeps it apart from a valid 0:00. For invalid
    // rows the expected minutes are not looked at.
    const std::optional<double> duration = durationFromText(text);
    QCOMPARE(duration.has_value(), valid);
    if (valid)
        QCOMPARE(minutes(*duration), qint64(expected));
}

void TestAccountBalance::vacationOfAYear_data() {
    QTest::addColumn<QDate>("first");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("set");     // the year's days set by hand, -1 for none
    QTest::addColumn<int>("carried"); // carried over into the year
    QTest::addColumn<int>("entitlement");
    QTest::addColumn<int>("basis");
    QTest::addColumn<int>("remaining"); // with Friday 1 January 2027 off as vacation

    const int none = -1;
    // Turns the enum into an int, the type of the "basis" column.
    const auto basis = [](VacationBasis b) {
        return int(b);
    };
    QTest::newRow("from 1 January: the whole year")
        << QDate(2026, 1, 1) << 2026 << none << 0 << 30 << basis(VacationBasis::Year) << 30;
    // 30 days times 7/12 are 17.5, and the half day is rounded up.
    QTest::newRow("from 1 June: seven months, 17,5 counted as 18")
        << QDate(2026, 6, 1) << 2026 << none << 0 << 18 << basis(VacationBasis::PartYear) << 18;
    // The month in which the account begins counts only if it is complete, so July to December
    // remain: 30 times 6/12.
    QTest::newRow("from 15 June: six full months")
        << QDate(2026, 6, 15) << 2026 << none << 0 << 15 << basis(VacationBasis::PartYear) << 15;
    QTest::newRow("from 2 December: no full month")
        << QDate(2026, 12, 2) << 2026 << none << 0 << 0 << basis(VacationBasis::PartYear) << 0;
    QTest::newRow("from 1 December: one month, 2,5 counted as 3")
        << QDate(2026, 12, 1) << 2026 << none << 0 << 3 << basis(VacationBasis::PartYear) << 3;
    QTest::newRow("from 1 February: eleven months, 27,5 counted as 28")
        << QDate(2026, 2, 1) << 2026 << none << 0 << 28 << basis(VacationBasis::PartYear) << 28;
    // Days set by hand replace the share for part of a year, which would be 18.
    QTest::newRow("first year set by hand")
        << QDate(2026, 6, 1) << 2026 << 30 << 0 << 30 << basis(VacationBasis::Set) << 30;
    // 30 days plus 5 carried over less the one taken on 1 January 2027 leave 34.
    QTest::newRow("the next year whole, a day taken and five carried over")
        << QDate(2026, 6, 1) << 2027 << none << 5 << 30 << basis(VacationBasis::Year) << 34;
    QTest::newRow("before the first day")
        << QDate(2026, 6, 1) << 2025 << none << 0 << 0 << basis(VacationBasis::None) << 0;
    // An invalid first day stands for no account and gives no entitlement.
    QTest::newRow("no account") << QDate() << 2026 << none << 0 << 0 << basis(VacationBasis::None)
                                << 0;
}

void TestAccountBalance::vacationOfAYear() {
    QFETCH(QDate, first);
    QFETCH(int, year);
    QFETCH(int, set);
    QFETCH(int, carried);
    AccountSettings settings;
    settings.firstDay = first;
    settings.vacationDays = 30;
    TargetHours weekdays;
    // The loop variable hides the helper day() inside the loop.
    for (int day = 1; day <= 5; ++day)
        weekdays.perWeekday[size_t(day)] = 8 * hour;
    settings.targets << weekdays;
    // No state is set, so New Year's Day is an ordinary Friday here and uses up a vacation day.
    settings.daysOff << DayOff{1, QDate(2027, 1, 1), QDate(2027, 1, 1), DayOffKind::Vacation};
    // Rows with neither value leave the year out of the map altogether. With days carried over but
    // none set by hand, the first member stays empty, so the entitlement is still calculated.
    if (set >= 0 || carried > 0)
        settings.vacationYears.insert(
            year, VacationYear{set >= 0 ? std::optional(set) : std::nullopt, carried});
    VacationBasis basis = VacationBasis::Year;
    // This call also fills basis for the next check, so the order matters. QTEST compares with the
    // named column of the current data row.
    QTEST(vacationEntitlement(settings, year, &basis), "entitlement");
    QTEST(int(basis), "basis");
    QTEST(remainingVacationDays(settings, year), "remaining");
}

// Nothing is drawn here, so a core application is enough and the test runs without a display.
QTEST_GUILESS_MAIN(TestAccountBalance)
#include "tst_accountbalance.moc"
