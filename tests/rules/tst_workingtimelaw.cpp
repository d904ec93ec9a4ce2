/*
 * Checks the working time rules against hand-computed cases and against a second, deliberately
 * simple implementation that counts single minutes. Compact texts or a seeded generator supply the
 * entries, WorkingTimeLaw::daysOf() groups them by day, and check() returns the findings for a
 * period. Findings are compared as short texts holding day, rule, figure and limit. Work belongs
 * to the day an entry starts on, even past midnight, whereas free Sundays and replacement days go
 * by the calendar days really worked. Further tests check how many days around a period are needed
 * and how a single day is summed up.
 */
#include "rules/WorkingTimeLaw.h"
#include "rules/Holidays.h"

#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;
using WorkingTimeLaw::Entry;
using WorkingTimeLaw::Finding;
using WorkingTimeLaw::Rule;

namespace {

// Date-time values of the entries: day 0 is 30 December 1899.
double datumOf(QDate day) {
    return double(QDate(1899, 12, 30).daysTo(day));
}
// Gives the time as a fraction of a day: 09:00 is 540 / 1440 = 0.375. The format needs two-digit
// hours.
double timeOf(const QString &hhmm) {
    const QTime time = QTime::fromString(hhmm, u"HH:mm"_s);
    return (time.hour() * 60 + time.minute()) / 1440.0;
}

// "2027-03-01 07:00-12:00 12:45-18:00; 2027-03-02 …": the entries of each day.
std::vector<Entry> entriesOf(const QString &text) {
    std::vector<Entry> entries;
    for (const QString &dayText : text.split(u';', Qt::SkipEmptyParts)) {
        // Empty parts are skipped, so a blank after the semicolon does no harm.
        const QStringList parts = dayText.split(u' ', Qt::SkipEmptyParts);
        const double datum = datumOf(QDate::fromString(parts.at(0), Qt::ISODate));
        // Part 0 is the date. A date without times adds no entry, which a row below uses to empty
        // a single day.
        for (qsizetype i = 1; i < parts.size(); ++i) {
            const QStringList times = parts[i].split(u'-');
            entries.push_back({datum, timeOf(times.at(0)), timeOf(times.at(1))});
        }
    }
    return entries;
}

// The same times on every day from first to last of the given weekdays (1 = Monday …).
QString repeated(QDate first, QDate last, const QList<int> &weekdays, const QString &times) {
    QStringList days;
    for (QDate day = first; day <= last; day = day.addDays(1))
        if (weekdays.contains(day.dayOfWeek()))
            days << day.toString(Qt::ISODate) + u' ' + times;
    // The result has the form entriesOf() reads, so further days can be appended after another
    // semicolon.
    return days.join(u';');
}

// The first n days of 2027 that are a given weekday.
QString firstOfYear(int n, int weekday, const QString &times) {
    QDate day(2027, 1, 1);
    while (day.dayOfWeek() != weekday)
        day = day.addDays(1);
    // n such days span n - 1 weeks: 38 Sundays from 3 January 2027 end on 19 September.
    return repeated(day, day.addDays(7 * (n - 1)), {weekday}, times);
}

const QList<int> mondayToSaturday{1, 2, 3, 4, 5, 6};

// Indexed by the numeric value of Rule, so the names must stay in the order of the enumerators.
const char *const ruleNames[] = {
    "DailyMaximum",  "Breaks",      "Stretch",           "Rest",
    "WeeklyAverage", "FreeSundays", "SundayReplacement", "HolidayReplacement"};

// Gives for example "2027-03-01 DailyMaximum 615 600": the figure found, then the limit it breaks.
QString textOf(const Finding &f) {
    return u"%1 %2 %3 %4"_s
        .arg(f.day.toString(Qt::ISODate), QLatin1StringView(ruleNames[int(f.rule)]))
        .arg(f.figure)
        .arg(f.limit);
}

QStringList textsOf(const std::vector<Finding> &findings) {
    QStringList texts;
    for (const Finding &finding : findings)
        texts << textOf(finding);
    return texts;
}

// Holidays are kept as Julian day numbers, the form both check() and the reference look them up
// in. Both years are included.
QSet<qint64> holidaysOf(const QString &state, int firstYear, int lastYear) {
    QSet<qint64> set;
    for (int year = firstYear; year <= lastYear; ++year)
        for (const Holidays::Holiday &holiday : Holidays::ofYear(year, state))
            set.insert(holiday.date.toJulianDay());
    return set;
}

// The rules once more, minute by minute: each Datum's minutes counted in a bitmap of two days
// (the entry's day and the night after), and every minute of work marked on one timeline of
// calendar days.
class MinuteReference {
public:
    // Turns the entries into minute counters. Rest is 600 minutes if shortened, otherwise 660.
    MinuteReference(const std::vector<Entry> &entries, const QSet<qint64> &holidays, bool shortRest)
        : mHolidays(holidays), mRest(shortRest ? 600 : 660) {
        for (const Entry &entry : entries) {
            const qint64 day = QDate(1899, 12, 30).addDays(qint64(entry.datum)).toJulianDay();
            // Rounding is needed because a fraction such as 545 / 1440 may come back as slightly
            // less than 545. The remainder turns 24:00 into 0:00.
            const int from = int(std::lround(entry.von * 1440)) % 1440;
            int to = int(std::lround(entry.bis * 1440)) % 1440;
            // An end before the start lies in the night after: 22:00-06:00 runs from 1320 to 1800.
            if (to < from)
                to += 1440;
            // Must come before the day is put into mDays: the searches for the first and last
            // worked minute rely on each stored day having at least one.
            if (to == from)
                continue;
            std::vector<int> &minutes = mDays[day];
            // Fills with zeros the first time; for further entries of the day the size is already
            // right and the counts stay.
            minutes.resize(2880);
            for (int m = from; m < to; ++m) {
                // Counted, not just marked: overlapping entries add to the work twice, while a gap
                // is still a minute with count 0.
                ++minutes[size_t(m)];
                // Minutes from 1440 on belong to the next calendar day, so a Saturday shift until
                // 00:15 makes the Sunday a worked one.
                mWorkedCalendarDays.insert(day + m / 1440);
            }
        }
    }

    // Goes through the period day by day, but looks outside it for sums, rest and replacement
    // days. Entries around the period must therefore have been passed to the constructor.
    std::vector<Finding> findings(QDate first, QDate last) const {
        std::vector<Finding> out;
        for (QDate date = first; date <= last; date = date.addDays(1)) {
            const qint64 day = date.toJulianDay();
            dayRules(day, date, out);
            if (date.dayOfWeek() == 7) {
                qint64 sum = 0;
                // The 24 weeks ending with this Sunday, 168 days in all. Their limit is 24 * 48 *
                // 60 = 69120 minutes, and only more than that is a finding.
                for (qint64 d = day - 24 * 7 + 1; d <= day; ++d)
                    sum += workOf(d);
                if (sum > 24 * 48 * 60)
                    out.push_back({date, Rule::WeeklyAverage, sum, 24 * 48 * 60});
            }
            if (mWorkedCalendarDays.contains(day)) {
                if (date.dayOfWeek() == 7 && !freeWeekdayWithin(day, 14))
                    out.push_back({date, Rule::SundayReplacement, 0, 14});
                // A holiday falling on a Sunday is left to the Sunday rule, so it brings no second
                // finding.
                if (date.dayOfWeek() != 7 && mHolidays.contains(day) && !freeWeekdayWithin(day, 56))
                    out.push_back({date, Rule::HolidayReplacement, 0, 56});
            }
            if (date.dayOfWeek() == 7)
                sundayCount(date, first, last, out);
        }
        // Same order as expected from check(): by day, then by the order of the rules. The texts
        // are compared in sequence, so the order matters.
        std::stable_sort(out.begin(), out.end(), [](const Finding &a, const Finding &b) {
            return a.day != b.day ? a.day < b.day : a.rule < b.rule;
        });
        return out;
    }

private:
    // Sums the counters of the entries that start on this day, including their minutes after
    // midnight; a day without work gives 0.
    qint64 workOf(qint64 day) const {
        const auto it = mDays.find(day);
        if (it == mDays.end())
            return 0;
        qint64 sum = 0;
        for (const int count : it->second)
            sum += count;
        return sum;
    }

    // Applies the rules that concern one day's entries: amount of work, breaks, longest stretch,
    // and the rest since the previous day with work.
    void dayRules(qint64 day, QDate date, std::vector<Finding> &out) const {
        const auto it = mDays.find(day);
        if (it == mDays.end())
            return;
        const std::vector<int> &m = it->second;
        const qint64 work = workOf(day);
        int firstMinute = 0;
        // Needs no bound, since a stored day has at least one worked minute; the same holds for
        // the search from the end.
        while (m[size_t(firstMinute)] == 0)
            ++firstMinute;
        int lastMinute = 2879;
        while (m[size_t(lastMinute)] == 0)
            --lastMinute;
        int breaks = 0;
        int longest = 0;
        int stretchStart = firstMinute;
        for (int minute = firstMinute; minute <= lastMinute;) {
            if (m[size_t(minute)] > 0) {
                ++minute;
                continue;
            }
            const int gapStart = minute;
            // Stops at the latest at lastMinute, which is a worked minute.
            while (m[size_t(minute)] == 0)
                ++minute;
            // A gap under 15 minutes is no break and doesn't end the stretch either. With
            // 08:00-11:00 and 11:14-14:44 the stretch is 180 + 14 + 210 = 404 minutes.
            if (minute - gapStart >= 15) {
                breaks += minute - gapStart;
                longest = std::max(longest, gapStart - stretchStart);
                stretchStart = minute;
            }
        }
        // The last stretch isn't followed by a gap, so it is closed here.
        longest = std::max(longest, lastMinute + 1 - stretchStart);
        if (work > 600)
            out.push_back({date, Rule::DailyMaximum, work, 600});
        // Above 9 hours of work 45 minutes are needed, above 6 hours 30; exactly 6 hours need
        // none.
        const int needed = work > 540 ? 45 : work > 360 ? 30 : 0;
        if (breaks < needed)
            out.push_back({date, Rule::Breaks, breaks, needed});
        if (longest > 360)
            out.push_back({date, Rule::Stretch, longest, 360});
        if (it != mDays.begin()) {
            // The map is sorted by day, so this is the last earlier day with work, however far
            // back. The first day has none before it and no rest to check.
            const auto before = std::prev(it);
            int end = 2879;
            while (before->second[size_t(end)] == 0)
                --end;
            // Minutes from the end of the earlier work to the first start today. After work until
            // 23:00 and with a start at 8:30 the next day this is 1440 + 510 - 1380 = 570.
            const qint64 rest = (day - before->first) * 1440 + firstMinute - (end + 1);
            // A shift that runs into the next day's work would give a negative rest; it is
            // reported as 0.
            if (rest < mRest)
                out.push_back({date, Rule::Rest, std::max<qint64>(rest, 0), mRest});
        }
    }

    // Looks for a day from Monday to Saturday that is no holiday and has no worked minute, up to
    // the given distance before or after, both ends included.
    bool freeWeekdayWithin(qint64 day, int distance) const {
        for (qint64 d = day - distance; d <= day + distance; ++d)
            if (QDate::fromJulianDay(d).dayOfWeek() != 7 && !mHolidays.contains(d) &&
                !mWorkedCalendarDays.contains(d))
                return true;
        return false;
    }

    // Counts over the whole calendar year, even if the period is shorter. The finding falls on a
    // single Sunday: with 52 in the year that is the worked one number 52 - 15 + 1 = 38. Its
    // figure is the number of free Sundays in the full year, so it can be lower than 14 if more
    // are worked later.
    void sundayCount(QDate sunday, QDate first, QDate last, std::vector<Finding> &out) const {
        int all = 0;
        int worked = 0;
        int workedUpToThis = 0;
        for (QDate d(sunday.year(), 1, 1); d.year() == sunday.year(); d = d.addDays(1)) {
            if (d.dayOfWeek() != 7)
                continue;
            ++all;
            if (mWorkedCalendarDays.contains(d.toJulianDay())) {
                ++worked;
                if (d <= sunday)
                    ++workedUpToThis;
            }
        }
        // The Sunday worked that leaves only 14 of the year free.
        if (sunday >= first && sunday <= last &&
            mWorkedCalendarDays.contains(sunday.toJulianDay()) && workedUpToThis == all - 15 + 1)
            out.push_back({sunday, Rule::FreeSundays, all - worked, 15});
    }

    // Per starting day 2880 counters, for the day itself and the one after. The order of the map
    // is needed to find the previous day with work.
    std::map<qint64, std::vector<int>> mDays;
    // Differs from the keys of mDays: a shift over midnight adds two days here but only one there.
    QSet<qint64> mWorkedCalendarDays;
    QSet<qint64> mHolidays;
    int mRest;
};

// Shifts of every kind for first … last: free days, early, late and night shifts, split
// shifts with short and long gaps, entries inside others, zero lengths, and busy spells of
// weeks without a free day.
std::vector<Entry> generatedShifts(QDate first, QDate last, quint32 seed) {
    // The same seed gives the same shifts, so a failing run can be repeated. Adding or moving a
    // random call changes all the shifts after it.
    QRandomGenerator random(seed);
    std::vector<Entry> entries;
    bool busy = false;
    int weeksLeft = 0;
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        // Spells change on Mondays only. The counter starts at 0, so the first Monday begins a
        // busy one of 6 to 19 weeks; calm ones last 4 to 12.
        if (day.dayOfWeek() == 1 && --weeksLeft <= 0) {
            busy = !busy;
            weeksLeft = busy ? 6 + int(random.bounded(14)) : 4 + int(random.bounded(9));
        }
        // In a busy spell no day is free, so that the replacement day rules get something to find.
        const int freeChance = busy ? 0 : day.dayOfWeek() == 7 ? 40 : 25;
        if (int(random.bounded(100)) < freeChance)
            continue;
        // Busy days have three or four longer entries starting before 8:00, which pushes the
        // weekly average over its limit.
        const int count = busy ? 3 + int(random.bounded(2)) : 1 + int(random.bounded(4));
        int start = int(random.bounded(busy ? 8 * 60 : 24 * 60));
        for (int i = 0; i < count; ++i) {
            const int length = random.bounded(10) == 0 ? 0
                               : busy                  ? 120 + int(random.bounded(120))
                                                       : int(random.bounded(300));
            const int from = start % 1440;
            // Past midnight the end wraps to a small value, which is read as the next day: 1380 +
            // 120 gives 60, or 01:00.
            const int to = (from + length) % 1440;
            entries.push_back({datumOf(day), from / 1440.0, to / 1440.0});
            // Now and then the next entry starts inside this one.
            start += random.bounded(8) == 0 ? length / 2 : length + int(random.bounded(40));
            // A further entry would start after midnight and so belong to the next day.
            if (start >= 1440)
                break;
        }
    }
    return entries;
}

} // namespace

class TestWorkingTimeLaw : public QObject {
    Q_OBJECT

private slots:
    void check_data();
    void check();
    void againstMinuteReference_data();
    void againstMinuteReference();
    void periodNeedsOnlyItsMargins();
    void dayOfIgnoresDatum();
};

void TestWorkingTimeLaw::check_data() {
    QTest::addColumn<QString>("entries");
    QTest::addColumn<bool>("shortRest");
    QTest::addColumn<QString>("state");
    QTest::addColumn<QDate>("first");
    QTest::addColumn<QDate>("last");
    QTest::addColumn<QStringList>("expected");

    // 1 March 2027 is a Monday.
    const QDate march1(2027, 3, 1);
    const QDate march31(2027, 3, 31);
    const QDate jan1(2027, 1, 1);
    const QDate dec31(2027, 12, 31);

    // 5:00 plus 5:15 is 615 minutes. The 45-minute gap is just enough, so the daily maximum is the
    // only finding.
    QTest::newRow("10:15 on a day")
        << u"2027-03-01 07:00-12:00 12:45-18:00"_s << false << u""_s << march1 << march31
        << QStringList{u"2027-03-01 DailyMaximum 615 600"_s};
    // Limits themselves are allowed: 6:00 without a break, 10:00 of work, and 11 hours of rest
    // from 14:45 to 01:45.
    QTest::newRow("exactly 10:00, 6:00 and 11 hours are allowed")
        << u"2027-03-01 08:00-14:00; 2027-03-02 04:00-10:00 10:45-14:45; 2027-03-03 01:45-05:45"_s
        << false << u""_s << march1 << march31 << QStringList{};
    QTest::newRow("6:30 with a 14-minute gap: no break")
        << u"2027-03-01 08:00-11:00 11:14-14:44"_s << false << u""_s << march1 << march31
        << QStringList{u"2027-03-01 Breaks 0 30"_s, u"2027-03-01 Stretch 404 360"_s};
    QTest::newRow("6:30 with two 15-minute gaps: enough")
        << u"2027-03-01 08:00-10:00 10:15-12:30 12:45-15:00"_s << false << u""_s << march1
        << march31 << QStringList{};
    QTest::newRow("9:30 with 30 minutes of breaks")
        << u"2027-03-01 07:00-12:00 12:30-17:00"_s << false << u""_s << march1 << march31
        << QStringList{u"2027-03-01 Breaks 30 45"_s};
    // The first gap covers the 30 minutes needed for 6:50 of work, but the 10-minute gap doesn't
    // interrupt: 07:00 to 13:30 is 390 minutes.
    QTest::newRow("a 6:30 stretch with a 10-minute gap inside")
        << u"2027-03-01 06:00-06:30 07:00-10:00 10:10-13:30"_s << false << u""_s << march1
        << march31 << QStringList{u"2027-03-01 Stretch 390 360"_s};
    // The gap from 11:00 to 11:20 counts as one of 20 minutes. Split at 11:05, neither part would
    // hide the finding, but the break figure would change to 15.
    QTest::newRow("an entry of length 0 splits no gap")
        << u"2027-03-01 08:00-11:00 11:05-11:05 11:20-14:50"_s << false << u""_s << march1
        << march31 << QStringList{u"2027-03-01 Breaks 20 30"_s};
    // The gap from 10:00 to 10:20 is covered by the outer entry, so it counts as work and not as a
    // break.
    QTest::newRow("an entry inside another opens no break")
        << u"2027-03-01 08:00-15:00 09:00-10:00 10:20-11:00"_s << false << u""_s << march1
        << march31 << QStringList{u"2027-03-01 Breaks 0 30"_s, u"2027-03-01 Stretch 420 360"_s};
    // Work is counted twice, 720 minutes, but the stretch is measured by the clock and stays at
    // the permitted 360.
    QTest::newRow("overlapping entries count as recorded")
        << u"2027-03-01 08:00-14:00 08:00-14:00"_s << false << u""_s << march1 << march31
        << QStringList{u"2027-03-01 DailyMaximum 720 600"_s, u"2027-03-01 Breaks 0 45"_s};
    QTest::newRow("late shift to 23:00, early shift at 8:30")
        << u"2027-03-01 14:00-18:00 18:30-23:00; 2027-03-02 08:30-12:00"_s << false << u""_s
        << march1 << march31 << QStringList{u"2027-03-02 Rest 570 660"_s};
    QTest::newRow("late shift to 23:00, early shift at 8:30, rest shortened")
        << u"2027-03-01 14:00-18:00 18:30-23:00; 2027-03-02 08:30-12:00"_s << true << u""_s
        << march1 << march31 << QStringList{u"2027-03-02 Rest 570 600"_s};
    // From 14:00 to 00:00 are 600 minutes, from 14:01 to 00:00 only 599.
    QTest::newRow("rest shortened: 10:00 is enough, 9:59 is not")
        << u"2027-03-01 12:00-14:00; 2027-03-02 00:00-02:00 12:00-14:01; 2027-03-03 00:00-01:00"_s
        << true << u""_s << march1 << march31 << QStringList{u"2027-03-03 Rest 599 600"_s};
    // The work after midnight belongs to 1 March, so the next rest runs from 06:00 to 14:00, 480
    // minutes, and not from midnight.
    QTest::newRow("night shift 22:00-6:00, then 14:00 the same morning")
        << u"2027-03-01 22:00-06:00; 2027-03-02 14:00-18:00"_s << false << u""_s << march1
        << march31
        << QStringList{u"2027-03-01 Breaks 0 30"_s, u"2027-03-01 Stretch 480 360"_s,
                       u"2027-03-02 Rest 480 660"_s};
    QTest::newRow("across midnight: the day's work and the next day's rest")
        << u"2027-03-01 18:00-23:00 23:15-05:00; 2027-03-02 15:30-17:00"_s << false << u""_s
        << march1 << march31
        << QStringList{u"2027-03-01 DailyMaximum 645 600"_s, u"2027-03-01 Breaks 15 45"_s,
                       u"2027-03-02 Rest 630 660"_s};
    // Only 10 minutes lie between the entries, yet they start on different days. The short gap is
    // a rest finding and no joined stretch.
    QTest::newRow("no stretch joins two days")
        << u"2027-03-01 20:00-23:50; 2027-03-02 00:00-03:00"_s << false << u""_s << march1
        << march31 << QStringList{u"2027-03-02 Rest 10 660"_s};
    // The 11 hours on 28 February break rules themselves but lie outside the period. The entry is
    // still needed for the rest on 1 March.
    QTest::newRow("a finding before the period is not shown")
        << u"2027-02-28 12:00-23:00; 2027-03-01 06:00-12:00"_s << false << u""_s << march1
        << march31 << QStringList{u"2027-03-01 Rest 420 660"_s};
    // The clock goes forward that night, so one hour less really passes; the rules count 10:30 as
    // written.
    QTest::newRow("spring clock change: wall-clock hours")
        << u"2027-03-28 00:30-11:00"_s << false << u""_s << march1 << march31
        << QStringList{u"2027-03-28 DailyMaximum 630 600"_s, u"2027-03-28 Breaks 0 45"_s,
                       u"2027-03-28 Stretch 630 360"_s};
    QTest::newRow("autumn clock change: wall-clock rest")
        << u"2027-10-30 13:00-17:00 17:30-21:00; 2027-10-31 07:30-11:30"_s << false << u""_s
        << QDate(2027, 10, 1) << QDate(2027, 10, 31) << QStringList{u"2027-10-31 Rest 630 660"_s};

    // 2027 has 52 Sundays, and 37 worked ones leave 15.
    QTest::newRow("15 free Sundays are enough")
        << firstOfYear(37, 7, u"09:00-13:00"_s) << false << u""_s << jan1 << dec31 << QStringList{};
    QTest::newRow("14 free Sundays: one too few")
        << firstOfYear(38, 7, u"09:00-13:00"_s) << false << u""_s << jan1 << dec31
        << QStringList{u"2027-09-19 FreeSundays 14 15"_s};
    // The first Saturday is 2 January, so the 38th shift ends on Sunday, 19 September, the same
    // day as in the row above.
    QTest::newRow("a night shift from Saturday works the Sunday")
        << firstOfYear(38, 6, u"20:00-00:15"_s) << false << u""_s << jan1 << dec31
        << QStringList{u"2027-09-19 FreeSundays 14 15"_s};
    // The end minute is not part of the entry: work ending at 1440 has no minute on the Sunday.
    QTest::newRow("a shift ending at 0:00 leaves the Sunday free")
        << firstOfYear(38, 6, u"20:00-00:00"_s) << false << u""_s << jan1 << dec31 << QStringList{};

    // Works all weekdays from 1 to 27 March. The 14 days either side of 14 March start and end on
    // Sundays, so no free weekday is left among them.
    const QString fourWeeks =
        repeated(march1, QDate(2027, 3, 27), mondayToSaturday, u"08:00-12:00"_s);
    QTest::newRow("a Sunday without a free weekday within 14 days")
        << fourWeeks + u";2027-03-14 10:00-14:00"_s << false << u""_s << march1 << march31
        << QStringList{u"2027-03-14 SundayReplacement 0 14"_s};
    // Leaves out Saturday, 27 March, which is 13 days after the worked Sunday and so replaces it.
    QTest::newRow("a Sunday with a free weekday 13 days after")
        << repeated(march1, QDate(2027, 3, 26), mondayToSaturday, u"08:00-12:00"_s) +
               u";2027-03-14 10:00-14:00"_s
        << false << u""_s << march1 << march31 << QStringList{};
    // An hour after midnight is enough to make the Sunday a worked one; the finding carries the
    // Sunday's date, not the entry's.
    QTest::newRow("a Saturday night shift into a Sunday without a free weekday")
        << fourWeeks + u";2027-03-13 22:00-01:00"_s << false << u""_s << march1 << march31
        << QStringList{u"2027-03-14 SundayReplacement 0 14"_s};

    // Christi Himmelfahrt, 6 May 2027, in Hamburg; the 56th day after is 1 July.
    QTest::newRow("a holiday with a free weekday on the 56th day")
        << repeated(QDate(2027, 3, 11), QDate(2027, 6, 30), mondayToSaturday, u"08:00-12:00"_s)
        << false << u"HH"_s << QDate(2027, 5, 1) << QDate(2027, 5, 31) << QStringList{};
    // 11 March and 1 July are exactly 56 days away from 6 May, so work has to cover both ends to
    // leave no free weekday.
    QTest::newRow("a holiday without a free weekday within 8 weeks")
        << repeated(QDate(2027, 3, 11), QDate(2027, 7, 1), mondayToSaturday, u"08:00-12:00"_s)
        << false << u"HH"_s << QDate(2027, 5, 1) << QDate(2027, 5, 31)
        << QStringList{u"2027-05-06 HolidayReplacement 0 56"_s};
    // Whit Monday, 17 May, loses its times and so its work, but as a holiday it can't replace
    // another one. 1 July is worked to close the last free weekday.
    QTest::newRow("a holiday is no free weekday")
        << repeated(QDate(2027, 3, 11), QDate(2027, 6, 30), mondayToSaturday, u"08:00-12:00"_s)
                   .replace(u"2027-05-17 08:00-12:00"_s, u"2027-05-17"_s) +
               u";2027-07-01 08:00-12:00"_s
        << false << u"HH"_s << QDate(2027, 5, 1) << QDate(2027, 5, 31)
        << QStringList{u"2027-05-06 HolidayReplacement 0 56"_s};

    // 24 weeks from Monday, 4 January, to Sunday, 20 June: 8 hours on six days is 48 a week.
    const QString average = repeated(QDate(2027, 1, 4), QDate(2027, 6, 19), mondayToSaturday,
                                     u"07:00-11:00 11:30-15:30"_s);
    QTest::newRow("24 weeks of exactly 48 hours")
        << average << false << u""_s << jan1 << dec31 << QStringList{};
    // One minute more on the last Saturday brings the sum to 69121. It is reported on the Sunday
    // that completes the 24 weeks.
    QTest::newRow("24 weeks of a minute above 48 hours")
        << QString(average).replace(u"2027-06-19 07:00-11:00 11:30-15:30"_s,
                                    u"2027-06-19 07:00-11:00 11:30-15:31"_s)
        << false << u""_s << jan1 << dec31
        << QStringList{u"2027-06-20 WeeklyAverage 69121 69120"_s};
    QTest::newRow("24 weeks of a minute below 48 hours")
        << QString(average).replace(u"2027-06-19 07:00-11:00 11:30-15:30"_s,
                                    u"2027-06-19 07:00-11:00 11:30-15:29"_s)
        << false << u""_s << jan1 << dec31 << QStringList{};
}

void TestWorkingTimeLaw::check() {
    QFETCH(QString, entries);
    QFETCH(bool, shortRest);
    QFETCH(QString, state);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    QFETCH(QStringList, expected);
    const std::vector<Entry> all = entriesOf(entries);
    // One year more on either side, because the 56 days around a holiday may cross the turn of the
    // year.
    const QSet<qint64> holidays = holidaysOf(state, first.year() - 1, last.year() + 1);
    const auto findings =
        WorkingTimeLaw::check(WorkingTimeLaw::daysOf(all), holidays, {shortRest}, first, last);
    // Joined into one text, so a failure shows the complete lists and not just the first
    // difference.
    QCOMPARE(textsOf(findings).join(u" | "_s), expected.join(u" | "_s));
    // The reference agrees on the hand-computed cases too.
    QCOMPARE(
        textsOf(MinuteReference(all, holidays, shortRest).findings(first, last)).join(u" | "_s),
        expected.join(u" | "_s));
}

void TestWorkingTimeLaw::againstMinuteReference_data() {
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("shortRest");
    QTest::addColumn<QString>("state");
    QTest::newRow("Bavaria") << 20270101u << false << u"BY"_s;
    QTest::newRow("Berlin, rest shortened") << 11u << true << u"BE"_s;
    QTest::newRow("no state") << 7u << false << u""_s;
}

// A year of generated shifts, with half a year before and after: the same findings as the
// rules read minute by minute, and every rule found at least once.
void TestWorkingTimeLaw::againstMinuteReference() {
    QFETCH(quint32, seed);
    QFETCH(bool, shortRest);
    QFETCH(QString, state);
    // The margins cover the 24 weeks before the first Sunday and the 56 days around holidays at
    // either end of the year.
    const std::vector<Entry> entries = generatedShifts(QDate(2026, 6, 1), QDate(2028, 6, 30), seed);
    const QSet<qint64> holidays = holidaysOf(state, 2026, 2028);
    const QDate first(2027, 1, 1);
    const QDate last(2027, 12, 31);
    const auto findings =
        WorkingTimeLaw::check(WorkingTimeLaw::daysOf(entries), holidays, {shortRest}, first, last);
    const auto expected = MinuteReference(entries, holidays, shortRest).findings(first, last);
    QCOMPARE(textsOf(findings), textsOf(expected));
    QSet<Rule> rules;
    for (const Finding &finding : findings)
        rules.insert(finding.rule);
    // Ensures that the shifts really set off the rules; equal but empty lists would prove nothing.
    // Without a state there are no holidays, so the eighth rule can't occur.
    QCOMPARE(rules.size(), 7 + (state.isEmpty() ? 0 : 1));
}

// The findings of a month from the entries between firstNeeded and lastNeeded alone.
void TestWorkingTimeLaw::periodNeedsOnlyItsMargins() {
    const std::vector<Entry> entries = generatedShifts(QDate(2026, 1, 1), QDate(2028, 12, 31), 99);
    const QSet<qint64> holidays = holidaysOf(u"NW"_s, 2026, 2028);
    // The reference gets all three years, while check() sees only the needed days. A margin that
    // is too narrow shows as a difference.
    const MinuteReference reference(entries, holidays, false);
    for (int month = 1; month <= 12; ++month) {
        const QDate first(2027, month, 1);
        // A month on and a day back gives the month's last day, whatever its length.
        const QDate last = first.addMonths(1).addDays(-1);
        const double from = datumOf(WorkingTimeLaw::firstNeeded(first));
        const double to = datumOf(WorkingTimeLaw::lastNeeded(last));
        std::vector<Entry> needed;
        std::copy_if(entries.cbegin(), entries.cend(), std::back_inserter(needed),
                     [&](const Entry &e) { return e.datum >= from && e.datum <= to; });
        // Default options go with the false passed to the reference: the rest is not shortened.
        QCOMPARE(textsOf(WorkingTimeLaw::check(WorkingTimeLaw::daysOf(needed), holidays, {}, first,
                                               last)),
                 textsOf(reference.findings(first, last)));
    }
}

// The entries are out of order and carry different dates, but are treated as one day. Work is 270
// + 120 = 390 minutes with a break from 11:30 to 12:00. The entry of length 0 at 22:00 must not
// move the end, which stays at 14:00.
void TestWorkingTimeLaw::dayOfIgnoresDatum() {
    const WorkingTimeLaw::DayWork day =
        WorkingTimeLaw::dayOf({{100, timeOf(u"12:00"_s), timeOf(u"14:00"_s)},
                               {5, timeOf(u"07:00"_s), timeOf(u"11:30"_s)},
                               {7, timeOf(u"22:00"_s), timeOf(u"22:00"_s)}});
    QCOMPARE(day.work, 390);
    QCOMPARE(day.breaks, 30);
    QCOMPARE(day.longestStretch, 270);
    QCOMPARE(day.firstStart, 7 * 60);
    QCOMPARE(day.lastEnd, 14 * 60);
}

QTEST_APPLESS_MAIN(TestWorkingTimeLaw)
#include "tst_workingtimelaw.moc"
