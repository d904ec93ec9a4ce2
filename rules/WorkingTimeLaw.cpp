/*
 * Turns time entries into one DayWork per day and checks those records against the working time
 * rules. Entries become shifts in minutes, are sorted by day and start, and summarize condenses
 * each day's run; a shift belongs wholly to the day it starts on. check then walks the records
 * three times: for limits within a day and the rest before it, for averages and replacement days,
 * and for free Sundays per year. A day without a record counts as not worked, so days must also
 * hold the work around the checked range that these rules look at.
 */
#include "rules/WorkingTimeLaw.h"

#include "rules/PayrollBands.h"

#include <algorithm>

namespace WorkingTimeLaw {

namespace {

constexpr int minutesPerDay = 1440;

struct Shift {
    qint64 day = 0; // Julian day number of Datum
    int start = 0;
    int length = 0;
    int end() const { return start + length; }
    // daysOf needs equal days side by side and summarize needs ascending starts; this order gives
    // both.
    bool operator<(const Shift &other) const {
        return day != other.day ? day < other.day : start < other.start;
    }
};

// The minutes as the surcharge bands count them: an end before the start goes on past
// midnight, equal times are no work.
Shift shiftOf(const Entry &entry) {
    const PayrollBands::Shift shift = PayrollBands::shiftOf(entry.datum, entry.von, entry.bis);
    return {shift.day.toJulianDay(), shift.start, shift.length};
}

// The work of one day's shifts, sorted by start, none of length 0. A gap counts from the latest
// end so far, so an entry inside another opens no break.
DayWork summarize(std::vector<Shift>::const_iterator first,
                  std::vector<Shift>::const_iterator last) {
    // Entries 8:00 to 12:00 and 12:30 to 17:00 give work 240 + 270 = 510. If the gap of 30 reaches
    // shortestBreak, breaks is 30 and longestStretch 270. A shorter gap counts neither as work nor
    // as break, and the stretch runs on across it. Overlapping entries each add their full length
    // to work.
    DayWork day;
    if (first == last)
        return day;
    day.firstStart = first->start;
    int stretchStart = first->start;
    int end = first->end();
    for (auto shift = first; shift != last; ++shift) {
        day.work += shift->length;
        const int gap = shift->start - end;
        if (gap >= shortestBreak) {
            day.breaks += gap;
            day.longestStretch = std::max(day.longestStretch, end - stretchStart);
            stretchStart = shift->start;
        }
        end = std::max(end, shift->end());
    }
    day.longestStretch = std::max(day.longestStretch, end - stretchStart);
    // Counted from midnight of the starting day, so it passes 1440 after a night shift: 22:00 to
    // 6:00 ends at 1320 + 480 = 1800. check relies on this for rest and for work on the following
    // day.
    day.lastEnd = end;
    return day;
}

std::vector<Shift> shiftsOf(const std::vector<Entry> &entries) {
    std::vector<Shift> shifts;
    shifts.reserve(entries.size());
    for (const Entry &entry : entries) {
        const Shift shift = shiftOf(entry);
        // Entries without length would otherwise create a record for a day without work.
        if (shift.length > 0)
            shifts.push_back(shift);
    }
    std::sort(shifts.begin(), shifts.end());
    return shifts;
}

} // namespace

Days daysOf(const std::vector<Entry> &entries) {
    const std::vector<Shift> shifts = shiftsOf(entries);
    Days days;
    for (auto first = shifts.cbegin(); first != shifts.cend();) {
        const auto last = std::find_if(
            first, shifts.cend(), [first](const Shift &shift) { return shift.day != first->day; });
        days.emplace_hint(days.end(), first->day, summarize(first, last));
        first = last;
    }
    return days;
}

// Treats the entries as one day whatever their dates: with the same datum they sort by start
// alone. The vector is a copy, so the caller's entries keep their dates.
DayWork dayOf(std::vector<Entry> entries) {
    for (Entry &entry : entries)
        entry.datum = 0;
    const std::vector<Shift> shifts = shiftsOf(entries);
    return summarize(shifts.cbegin(), shifts.cend());
}

// Replaces the day's record, or erases it when no work is left, because check takes the mere
// presence of a record as work.
void setDay(Days &days, QDate day, const std::vector<Entry> &entries) {
    const DayWork work = dayOf(entries);
    if (work.work > 0)
        days[day.toJulianDay()] = work;
    else
        days.erase(day.toJulianDay());
}

// The bounds themselves still belong to the lower step: 360 minutes need no break, 361 need 30,
// 540 need 30 and 541 need 45.
int breaksRequired(int work) {
    return work > 9 * 60 ? 45 : work > 6 * 60 ? 30 : 0;
}

int restRequired(const Settings &settings) {
    return settings.shortRest ? 10 * 60 : 11 * 60;
}

QDate firstNeeded(QDate first) {
    return std::min(QDate(first.year(), 1, 1), first).addDays(-7 * averageWeeks);
}

QDate lastNeeded(QDate last) {
    return std::max(QDate(last.year(), 12, 31), last).addDays(holidayReplacementDays);
}

std::vector<Finding> check(const Days &days, const QSet<qint64> &holidays, const Settings &settings,
                           QDate first, QDate last) {
    std::vector<Finding> findings;
    if (!first.isValid() || !last.isValid() || last < first)
        return findings;
    const qint64 from = first.toJulianDay();
    const qint64 to = last.toJulianDay();

    const int rest = restRequired(settings);
    for (auto it = days.lower_bound(from); it != days.end() && it->first <= to; ++it) {
        const QDate day = QDate::fromJulianDay(it->first);
        const DayWork &work = it->second;
        if (work.work > dailyMaximum)
            findings.push_back({day, Rule::DailyMaximum, work.work, dailyMaximum});
        if (work.breaks < breaksRequired(work.work))
            findings.push_back({day, Rule::Breaks, work.breaks, breaksRequired(work.work)});
        if (work.longestStretch > longestStretch)
            findings.push_back({day, Rule::Stretch, work.longestStretch, longestStretch});
        // The previous record may lie before the checked range or several days back.
        if (it != days.begin()) {
            const auto &[previousDay, previous] = *std::prev(it);
            // Work until 22:00 and again from 6:00 the next day gives 1440 + 360 - 1320 = 480
            // minutes. The result is negative when the earlier shift runs into this one, and is
            // then reported as 0.
            const qint64 since =
                (it->first - previousDay) * minutesPerDay + work.firstStart - previous.lastEnd;
            if (since < rest)
                findings.push_back({day, Rule::Rest, std::max<qint64>(since, 0), rest});
        }
    }

    // A day with any minute of work, a shift from the day before that goes on past midnight
    // included; a shift that ends at 0:00 does not touch the next day.
    const auto worked = [&days](qint64 day) {
        if (days.contains(day))
            return true;
        // One day back is enough, since a shift is shorter than a day.
        const auto before = days.find(day - 1);
        return before != days.end() && before->second.lastEnd > minutesPerDay;
    };
    const auto freeWeekday = [&](qint64 day) {
        return QDate::fromJulianDay(day).dayOfWeek() != Qt::Sunday && !holidays.contains(day) &&
               !worked(day);
    };
    // Looks the same distance before and after day, beyond from and to if need be. The day itself
    // cannot count, being a Sunday or a holiday.
    const auto freeWeekdayWithin = [&](qint64 day, int distance) {
        for (qint64 other = day - distance; other <= day + distance; ++other)
            if (freeWeekday(other))
                return true;
        return false;
    };
    for (qint64 day = from; day <= to; ++day) {
        const QDate date = QDate::fromJulianDay(day);
        if (date.dayOfWeek() == Qt::Sunday) {
            qint64 sum = 0;
            // The + 1 makes the window exactly averageWeeks weeks with this Sunday included. The
            // sum is compared as a total, not divided by weeks.
            for (auto it = days.lower_bound(day - 7 * averageWeeks + 1);
                 it != days.end() && it->first <= day; ++it)
                sum += it->second.work;
            if (sum > averageLimit)
                findings.push_back({date, Rule::WeeklyAverage, sum, averageLimit});
        }
        if (!worked(day))
            continue;
        // A holiday that falls on a Sunday is checked as a Sunday only.
        if (date.dayOfWeek() == Qt::Sunday) {
            if (!freeWeekdayWithin(day, sundayReplacementDays))
                findings.push_back({date, Rule::SundayReplacement, 0, sundayReplacementDays});
        } else if (holidays.contains(day) && !freeWeekdayWithin(day, holidayReplacementDays)) {
            findings.push_back({date, Rule::HolidayReplacement, 0, holidayReplacementDays});
        }
    }

    for (int year = first.year(); year <= last.year(); ++year) {
        std::vector<QDate> sundaysWorked;
        int sundays = 0;
        QDate sunday(year, 1, 1);
        // Moves to the year's first Sunday: 1 January 2027 is a Friday, 5, so (7 - 5) % 7 = 2
        // leads to 3 January; a Sunday stays put.
        sunday = sunday.addDays((Qt::Sunday - sunday.dayOfWeek()) % 7);
        for (; sunday.year() == year; sunday = sunday.addDays(7)) {
            ++sundays;
            if (worked(sunday.toJulianDay()))
                sundaysWorked.push_back(sunday);
        }
        // Counted over the whole calendar year, even if the checked range is shorter. If 52
        // Sundays had to leave 15 free, 37 could be worked, and index 37 below would be the 38th
        // worked.
        const int mayWork = sundays - freeSundays;
        if (int(sundaysWorked.size()) <= mayWork)
            continue;
        // The year has too few free Sundays from the Sunday worked one too many.
        const QDate beyond = sundaysWorked[size_t(mayWork)];
        if (first <= beyond && beyond <= last)
            findings.push_back({beyond, Rule::FreeSundays,
                                qint64(sundays) - qint64(sundaysWorked.size()), freeSundays});
    }

    // The loops above append rule by rule, so the findings are brought into day order here, and
    // within a day into the order of Rule.
    std::stable_sort(findings.begin(), findings.end(), [](const Finding &a, const Finding &b) {
        return a.day != b.day ? a.day < b.day : a.rule < b.rule;
    });
    return findings;
}

} // namespace WorkingTimeLaw
