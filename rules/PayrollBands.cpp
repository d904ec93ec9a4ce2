#include "rules/PayrollBands.h"

#include "rules/Holidays.h"
#include "rules/TimeArithmetic.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace PayrollBands {

namespace {

constexpr int day = 1440;
constexpr int fourOClock = 4 * 60;
constexpr int sixOClock = 6 * 60;
constexpr int twoPm = 14 * 60;
constexpr int eightPm = 20 * 60;

// The minute of the day a time-of-day value stands for.
int minuteOf(double value) {
    const double fraction = value - std::floor(value);
    return int(std::llround(fraction * day) % day);
}

// The Sunday or holiday band of a minute of a day, or -1 for none. The holiday bands take the
// place of the Sunday band.
int dayBand(QDate date, int minute, const HolidaySet &holidays) {
    const int month = date.month();
    const int dayOfMonth = date.day();
    if ((month == 12 && (dayOfMonth == 25 || dayOfMonth == 26)) ||
        (month == 12 && dayOfMonth == 24 && minute >= twoPm) || (month == 5 && dayOfMonth == 1))
        return Holiday150;
    if (holidays.contains(date.toJulianDay()) ||
        (month == 12 && dayOfMonth == 31 && minute >= twoPm))
        return Holiday125;
    if (date.dayOfWeek() == Qt::Sunday)
        return Sunday50;
    return -1;
}

// Adds the minutes [from, to) of the shift, in which no rule changes, to their bands. Minutes
// count from 0:00 of the shift's day; a shift begins on its day, so one that has reached the
// next day began before 0:00 and went on past it.
void addPiece(Minutes &minutes, const Shift &shift, int from, int to, const HolidaySet &holidays) {
    const bool nextDay = from >= day;
    const int minute = from % day;
    const QDate date = nextDay ? shift.day.addDays(1) : shift.day;
    const bool afterMidnight = nextDay && minute < fourOClock;
    const int length = to - from;
    if (minute >= eightPm || minute < sixOClock)
        minutes[afterMidnight ? Night40 : Night25] += length;
    int band = dayBand(date, minute, holidays);
    if (afterMidnight) {
        // The night work of a Sunday or holiday keeps its rate until 4:00 of the next day.
        const int before = dayBand(shift.day, day - 1, holidays);
        if (before >= 0 && (band < 0 || percent(Band(before)) > percent(Band(band))))
            band = before;
    }
    if (band >= 0)
        minutes[size_t(band)] += length;
}

} // namespace

int percent(Band band) {
    static constexpr int percents[bandCount] = {25, 40, 50, 125, 150};
    return percents[band];
}

QString caption(Band band) {
    static const QString captions[bandCount] = {u"Nacht 25 %"_s, u"Nacht 40 %"_s, u"Sonntag 50 %"_s,
                                                u"Feiertag 125 %"_s, u"Feiertag 150 %"_s};
    return captions[band];
}

Shift shiftOf(double datum, double von, double bis) {
    const int start = minuteOf(von);
    const int end = minuteOf(bis);
    return {dateFromValue(std::floor(datum)), start, (end - start + day) % day};
}

HolidaySet holidaysOf(const QString &state, int firstYear, int lastYear) {
    HolidaySet set;
    for (int year = firstYear; year <= lastYear; ++year)
        for (const Holidays::Holiday &holiday : Holidays::ofYear(year, state))
            set.insert(holiday.date.toJulianDay());
    return set;
}

Minutes split(const Shift &shift, const HolidaySet &holidays) {
    Minutes minutes{};
    if (!shift.day.isValid() || shift.length <= 0)
        return minutes;
    // The minutes of the two days at which a rule changes; between them every minute is alike.
    static constexpr int changes[] = {fourOClock,      sixOClock,   twoPm,
                                      eightPm,         day,         day + fourOClock,
                                      day + sixOClock, day + twoPm, day + eightPm};
    const int end = shift.start + shift.length;
    int from = shift.start;
    for (const int change : changes) {
        if (change <= from)
            continue;
        if (change >= end)
            break;
        addPiece(minutes, shift, from, change, holidays);
        from = change;
    }
    addPiece(minutes, shift, from, end, holidays);
    return minutes;
}

void add(Minutes &a, const Minutes &b) {
    for (size_t i = 0; i < a.size(); ++i)
        a[i] += b[i];
}

Period sumPeriod(const std::vector<Shift> &shifts, const QString &state) {
    Period period;
    if (shifts.empty())
        return period;
    const auto [first, last] =
        std::minmax_element(shifts.cbegin(), shifts.cend(), [](const Shift &a, const Shift &b) {
            return a.day.year() < b.day.year();
        });
    // A shift on 31 December goes on into the next year.
    const HolidaySet holidays = holidaysOf(state, first->day.year(), last->day.year() + 1);
    period.shifts.reserve(shifts.size());
    for (const Shift &shift : shifts) {
        period.shifts.push_back(split(shift, holidays));
        add(period.total, period.shifts.back());
    }
    return period;
}

qint64 taxFreeCents(Band band, qint64 minutes, qint64 wageCents) {
    const qint64 wage = std::clamp<qint64>(wageCents, 0, wageLimitCents);
    // percent / 100 × minutes / 60 × wage, in whole numbers to the end.
    const qint64 scaled = percent(band) * minutes * wage;
    return (scaled + 3000) / 6000;
}

QString euroText(qint64 cents) {
    QString euros = QString::number(cents / 100);
    for (qsizetype at = euros.size() - 3; at > 0; at -= 3)
        euros.insert(at, u'.');
    return euros + u',' + QString::number(cents % 100).rightJustified(2, u'0');
}

bool wageFromText(const QString &text, std::optional<qint64> *cents) {
    const QString typed = text.trimmed();
    if (typed.isEmpty()) {
        *cents = std::nullopt;
        return true;
    }
    static const QRegularExpression amount(u"^(\\d{1,5})(?:,(\\d{1,2}))?$"_s);
    const QRegularExpressionMatch match = amount.match(typed);
    if (!match.hasMatch())
        return false;
    const QString decimals = match.captured(2).leftJustified(2, u'0');
    *cents = match.captured(1).toLongLong() * 100 + decimals.toLongLong();
    return true;
}

} // namespace PayrollBands
