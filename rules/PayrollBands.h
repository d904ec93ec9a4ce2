#pragma once

#include <QDate>
#include <QSet>
#include <QString>

#include <array>
#include <optional>
#include <vector>

// The tax-free surcharge bands of § 3b EStG for night, Sunday and holiday work. Everything is
// counted in whole wall-clock minutes, as the program counts durations: a night in which the
// clocks change still has its hours from Von to Bis.
namespace PayrollBands {

enum Band { Night25, Night40, Sunday50, Holiday125, Holiday150 };
inline constexpr int bandCount = 5;

// Minutes per band, index = Band. Night and Sunday/holiday bands overlap: an hour can be in one
// of each, so the bands do not add up to the time worked.
using Minutes = std::array<qint64, bandCount>;

// The rate of a band in percent: 25, 40, 50, 125, 150.
int percent(Band band);
// "Nacht 25 %", "Nacht 40 %", "Sonntag 50 %", "Feiertag 125 %", "Feiertag 150 %".
QString caption(Band band);

// The basic hourly wage is counted at this many euros at most.
inline constexpr qint64 wageLimitCents = 5000;

// One entry as worked: the day it starts on, the minute of that day it starts at and its length
// in minutes, less than a day; it goes on into the next day when start + length > 1440.
struct Shift {
    QDate day;
    int start = 0;
    int length = 0;
};

// The shift of an entry from its Datum, Von and Bis (date-time values), to the nearest minute,
// across midnight when Bis is before Von as DauerVonBis counts it. The surcharge plays no part.
Shift shiftOf(double datum, double von, double bis);

// The public holidays of state (a code of Holidays::states()) from firstYear to lastYear, as
// Julian day numbers; none for an empty or unknown state.
using HolidaySet = QSet<qint64>;
HolidaySet holidaysOf(const QString &state, int firstYear, int lastYear);

// The minutes of the shift in each band. holidays must cover the years of shift.day and the
// day after.
Minutes split(const Shift &shift, const HolidaySet &holidays);

// Adds b to a, band by band.
void add(Minutes &a, const Minutes &b);

// The bands of each shift of a period and of all of them together, with the holidays of state.
struct Period {
    std::vector<Minutes> shifts; // in the order given
    Minutes total{};
};
Period sumPeriod(const std::vector<Shift> &shifts, const QString &state);

// The tax-free maximum of the minutes of band in cents, rounded half up: rate × hours × basic
// hourly wage, the wage counted at wageLimitCents at most.
qint64 taxFreeCents(Band band, qint64 minutes, qint64 wageCents);

// Cents as euros with the comma and two decimals: "1.234,50" without a currency sign, thousands
// grouped with the dot.
QString euroText(qint64 cents);
// The basic wage as typed: empty (no wage) or euros with up to two decimals after the comma
// ("15", "15,5", "15,50"), at most 99.999,99 €. False for anything else.
bool wageFromText(const QString &text, std::optional<qint64> *cents);

} // namespace PayrollBands
