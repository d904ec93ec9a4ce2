/*
 * Works out time accounts: target, worked and credited time per period, the balance carried from
 * one to the next, and vacation days. Durations are fractions of a day, so 1440 minutes make 1.
 * Each calculation that looks at single days builds its own Calendar from the settings, and no
 * account state is kept between calls. Both accountPeriods and accountBalance add up days through
 * count, which makes them weigh a day alike. The last functions turn durations into text and back.
 */
#include "rules/AccountBalance.h"

#include "rules/Holidays.h"
#include "rules/TimeArithmetic.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// What each day of the account is, with the holidays of a year and the days off looked up once.
class Calendar {
public:
    // Spreads each entry over its single days. Where entries overlap, the later one in the list
    // decides the kind. The settings are held by reference and must outlive the calendar.
    explicit Calendar(const AccountSettings &settings) : mSettings(settings) {
        for (const DayOff &off : settings.daysOff)
            for (QDate day = off.first; day <= off.last; day = day.addDays(1))
                mDaysOff.insert(day, off.kind);
    }

    bool isHoliday(QDate day) {
        // Holds one year at a time, which suits callers that walk the days in order; jumping
        // between years would look the holidays up again each time. QDate has no year 0, so the
        // first valid day always loads.
        if (day.year() != mHolidayYear) {
            mHolidayYear = day.year();
            mHolidays.clear();
            for (const Holidays::Holiday &holiday : Holidays::ofYear(mHolidayYear, mSettings.state))
                mHolidays.insert(holiday.date);
        }
        return mHolidays.contains(day);
    }

    double target(QDate day) { return isHoliday(day) ? 0 : mSettings.targetOn(day); }

    std::optional<DayOffKind> dayOff(QDate day) const {
        const auto found = mDaysOff.constFind(day);
        return found == mDaysOff.cend() ? std::nullopt : std::optional(*found);
    }

private:
    const AccountSettings &mSettings;
    QHash<QDate, DayOffKind> mDaysOff;
    int mHolidayYear = 0;
    QSet<QDate> mHolidays;
};

double workedOn(const WorkedDays &worked, QDate day) {
    const auto found = worked.find(qint64(valueFromDate(day)));
    return found == worked.end() ? 0 : found->second;
}

// What a day of Urlaub or Krank credits: the part of its target its work does not cover, so
// that no day is credited beyond its target.
double creditOn(Calendar &calendar, QDate day, double done) {
    const std::optional<DayOffKind> off = calendar.dayOff(day);
    // A day without an entry differs from both kinds and leaves here too. With a target of 8 hours
    // and 3 worked the credit is 5; with 9 worked it is 0, as on a holiday, whose target is 0.
    if (off != DayOffKind::Vacation && off != DayOffKind::Sickness)
        return 0;
    return std::max(0.0, calendar.target(day) - done);
}

// Adds the days from..to (both counted) to period.
void count(Calendar &calendar, const WorkedDays &worked, QDate from, QDate to,
           AccountPeriod &period) {
    // Adds to what period already holds, and adds nothing when from lies after to.
    for (QDate day = from; day <= to; day = day.addDays(1)) {
        const double done = workedOn(worked, day);
        period.target += calendar.target(day);
        period.worked += done;
        period.credit += creditOn(calendar, day, done);
    }
}

// The credit days from..to would bring once they have come.
void plan(Calendar &calendar, const WorkedDays &worked, QDate from, QDate to,
          AccountPeriod &period) {
    // Touches planned alone, so days to come do not enter the target, worked or credit sums.
    for (QDate day = from; day <= to; day = day.addDays(1))
        period.planned += creditOn(calendar, day, workedOn(worked, day));
}

QList<AccountPeriod> periodsOf(AccountMode mode, int year, const AccountSettings &settings,
                               QDate today) {
    QList<AccountPeriod> periods;
    switch (mode) {
    case AccountMode::Weeks: {
        // Week 1 holds 4 January; weeks run Monday to Sunday.
        const QDate january4(year, 1, 4);
        // For 2026, 4 January is a Sunday, day 7, so the first week starts 6 days earlier, on 29
        // December 2025.
        QDate monday = january4.addDays(1 - january4.dayOfWeek());
        // Ends by itself after week 52 or 53, when the week number starts again at 1.
        for (int week = 1; monday.weekNumber() == week; ++week, monday = monday.addDays(7))
            periods << AccountPeriod{week, monday, monday.addDays(6)};
        break;
    }
    case AccountMode::Months:
        for (int month = 1; month <= 12; ++month) {
            const QDate first(year, month, 1);
            periods << AccountPeriod{month, first, first.addMonths(1).addDays(-1)};
        }
        break;
    case AccountMode::Years: {
        // The year argument plays no part in this mode. Days off entered for coming years extend
        // the list, so that their planned credit can be shown.
        int lastYear = today.year();
        for (const DayOff &off : settings.daysOff)
            lastYear = std::max(lastYear, off.last.year());
        for (int y = settings.firstDay.year(); y <= lastYear; ++y)
            periods << AccountPeriod{y, QDate(y, 1, 1), QDate(y, 12, 31)};
        break;
    }
    }
    return periods;
}

} // namespace

QList<AccountPeriod> accountPeriods(const AccountSettings &settings, const WorkedDays &worked,
                                    AccountMode mode, int year, QDate today) {
    QList<AccountPeriod> periods;
    if (!settings.firstDay.isValid() || settings.firstDay > today)
        return periods;
    Calendar calendar(settings);
    // Carries the balance so far, together with the sums of days that belong to no listed period.
    AccountPeriod running;
    running.balance = settings.openingBalance;
    QDate counted = settings.firstDay.addDays(-1); // the last day in running
    for (AccountPeriod period : periodsOf(mode, year, settings, today)) {
        if (period.last < settings.firstDay)
            continue;
        // Cut to the life of the account: with a first day of 10 May and today the 15th, May
        // counts the 10th to the 15th and plans the 16th to the 31st.
        const QDate from = std::max(period.first, settings.firstDay);
        const QDate to = std::min(period.last, today);
        if (period.last > today)
            plan(calendar, worked, std::max(from, today.addDays(1)), period.last, period);
        // A period wholly in the future is listed only if it brings planned credit.
        if (from > today && period.planned == 0)
            continue;
        // The days between the periods shown count into the next balance, up to today.
        const QDate before = std::min(from.addDays(-1), today);
        if (before > counted) {
            count(calendar, worked, counted.addDays(1), before, running);
            // Moves along with each counted stretch so that no day is counted twice.
            counted = before;
        }
        // False for a future period, which therefore adds no days of its own to the balance.
        if (from <= to) {
            count(calendar, worked, from, to, period);
            counted = to;
        }
        period.balance = running.balance + running.difference() + period.difference();
        running.balance = period.balance;
        // These sums are in the balance now; left standing, they would be added again with the
        // next period.
        running.target = running.worked = running.credit = 0;
        periods << period;
    }
    return periods;
}

double accountBalance(const AccountSettings &settings, const WorkedDays &worked, QDate today) {
    if (!settings.firstDay.isValid())
        return 0;
    Calendar calendar(settings);
    AccountPeriod all;
    count(calendar, worked, settings.firstDay, today, all);
    return settings.openingBalance + all.difference();
}

QList<std::pair<QDate, double>> workedDaysIn(const WorkedDays &worked, QDate first, QDate last) {
    QList<std::pair<QDate, double>> days;
    // Relies on the map being ordered by day: starts at the first key not before first and stops
    // behind last. Entries of zero or less are left out.
    for (auto it = worked.lower_bound(qint64(valueFromDate(first)));
         it != worked.end() && it->first <= qint64(valueFromDate(last)); ++it)
        if (it->second > 0)
            days.append({dateFromValue(double(it->first)), it->second});
    return days;
}

int workingDays(const AccountSettings &settings, QDate first, QDate last) {
    Calendar calendar(settings);
    int days = 0;
    // Holidays and days without a target do not count, so a week of vacation with one holiday in
    // it takes a day less.
    for (QDate day = first; day <= last; day = day.addDays(1))
        if (calendar.target(day) > 0)
            ++days;
    return days;
}

int vacationDaysTaken(const AccountSettings &settings, int year) {
    int days = 0;
    for (const DayOff &off : settings.daysOff)
        if (off.kind == DayOffKind::Vacation)
            days += workingDays(settings, std::max(off.first, QDate(year, 1, 1)),
                                std::min(off.last, QDate(year, 12, 31)));
    return days;
}

int partYearVacationDays(int perYear, QDate firstDay) {
    const QDate yearEnd(firstDay.year(), 12, 31);
    int months = 0;
    // Counts full months from the first day to the year's end: 15 April gives 8, the last ending
    // on 14 December. Each step starts from firstDay itself, so a short month does not shift the
    // later ones.
    while (firstDay.addMonths(months + 1).addDays(-1) <= yearEnd)
        ++months;
    // In twelfths, so that the half day is exact.
    const int twelfths = perYear * months;
    // Half a day and more is rounded up: 25 days a year from 1 July are 150 twelfths, 12 and a
    // remainder of 6, so 13.
    return twelfths / 12 + (twelfths % 12 >= 6 ? 1 : 0);
}

int vacationEntitlement(const AccountSettings &settings, int year, VacationBasis *basis) {
    const auto as = [basis](VacationBasis how, int days) {
        if (basis)
            *basis = how;
        return days;
    };
    if (!settings.firstDay.isValid() || year < settings.firstDay.year())
        return as(VacationBasis::None, 0);
    // A number set for the year goes before the part-year rule. An entry without days falls
    // through to the rules below.
    if (const auto found = settings.vacationYears.constFind(year);
        found != settings.vacationYears.cend() && found->days)
        return as(VacationBasis::Set, *found->days);
    if (year == settings.firstDay.year() && settings.firstDay != QDate(year, 1, 1))
        return as(VacationBasis::PartYear,
                  partYearVacationDays(settings.vacationDays, settings.firstDay));
    return as(VacationBasis::Year, settings.vacationDays);
}

int remainingVacationDays(const AccountSettings &settings, int year) {
    // Not held at 0: more days taken than there are gives a negative result.
    return vacationEntitlement(settings, year) + settings.vacationYears.value(year).carriedOver -
           vacationDaysTaken(settings, year);
}

QString BalanceText(double balance) {
    // Rounded before the sign is chosen, so that a balance of less than half a minute shows no
    // sign.
    const qint64 minutes = std::llround(balance * 1440);
    if (minutes == 0)
        return DauerText(0);
    return (minutes < 0 ? u"-"_s : u"+"_s) + DauerText(double(std::llabs(minutes)) / 1440);
}

std::optional<double> durationFromText(const QString &text) {
    // Minutes need two digits and hours in front: "12" is twelve hours, while ":30" and "1:5" are
    // refused. Five digits of hours keep the minutes within int.
    static const QRegularExpression form(uR"(^\s*([+-]?)\s*(\d{1,5})(?::(\d{2}))?\s*$)"_s);
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const int minutes = match.captured(3).isEmpty() ? 0 : match.captured(3).toInt();
    if (minutes > 59)
        return std::nullopt;
    // "-1:30" gives 90 / 1440 = 0.0625, and the sign is put on afterwards so that it covers the
    // minutes too.
    const double duration = (match.captured(2).toInt() * 60 + minutes) / 1440.0;
    return match.captured(1) == u"-"_s ? -duration : duration;
}
