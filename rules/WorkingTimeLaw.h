#pragma once

#include <QDate>
#include <QSet>

#include <map>
#include <vector>

// The checks of the Arbeitszeitgesetz on recorded entries: § 3 (the daily maximum and the
// average over 24 weeks), § 4 (breaks), § 5 (rest between two days) and § 11 (Sundays and
// public holidays). Work is what the entries record, Von to Bis in whole wall-clock minutes
// (as DauerVonBis counts it, so a night in which the clocks change keeps its hours), without
// surcharge; an entry belongs to its Datum, also where it goes on past midnight. Entries of
// length 0 are ignored. Figures and limits are values; the windows make the sentences.
namespace WorkingTimeLaw {

// An entry as stored: date-time values.
struct Entry {
    double datum = 0;
    double von = 0;
    double bis = 0;
};

// The work of one Datum, in minutes from 0:00 of that day.
struct DayWork {
    int work = 0;           // the entries' lengths added up, overlaps counted twice
    int breaks = 0;         // the gaps of at least 15 minutes added up
    int longestStretch = 0; // first Von to last Bis of the longest run of entries without break
    int firstStart = 0;
    int lastEnd = 0; // beyond 1440 when an entry goes on past midnight
};

// The days with work, by Julian day number.
using Days = std::map<qint64, DayWork>;

// The work of each day of the entries, in any order.
Days daysOf(const std::vector<Entry> &entries);
// The work of one day from the entries of that day alone (their Datum is not looked at).
DayWork dayOf(std::vector<Entry> entries);
// Puts the work of one day's entries into days, or takes the day out when they have none.
void setDay(Days &days, QDate day, const std::vector<Entry> &entries);

enum class Rule {
    DailyMaximum,       // § 3: figure the day's work, limit 600
    Breaks,             // § 4: figure the day's breaks, limit the 30 or 45 minutes required
    Stretch,            // § 4: figure the longest stretch without break, limit 360
    Rest,               // § 5: figure the rest before the day's first entry, limit 660 or 600
    WeeklyAverage,      // § 3: day the Sunday ending 24 weeks; figure their work, limit 69120
    FreeSundays,        // § 11: day the Sunday worked that leaves fewer than 15 of the year free;
                        // figure the free Sundays of the year, limit 15
    SundayReplacement,  // § 11: a Sunday worked; no free weekday within limit (14) days
    HolidayReplacement, // § 11: a weekday holiday worked; no free weekday within limit (56) days
};

struct Finding {
    QDate day;
    Rule rule = Rule::DailyMaximum;
    qint64 figure = 0; // minutes, or a number of Sundays; 0 for the replacement days
    qint64 limit = 0;  // minutes, Sundays or days

    bool operator==(const Finding &) const = default;
};

struct Settings {
    bool shortRest = false; // "Ruhezeit auf 10 Stunden verkürzt (§ 5 Abs. 2)"
};

inline constexpr int dailyMaximum = 10 * 60;
inline constexpr int shortestBreak = 15;
inline constexpr int longestStretch = 6 * 60;
inline constexpr qint64 averageWeeks = 24;
inline constexpr qint64 averageLimit = averageWeeks * 48 * 60;
inline constexpr int freeSundays = 15;
inline constexpr int sundayReplacementDays = 14;
inline constexpr int holidayReplacementDays = 56;

// The breaks a day with `work` minutes needs: 0, 30 or 45.
int breaksRequired(int work);
int restRequired(const Settings &settings); // 660 or 600

// The days the entries must cover so that check sees everything it needs for first … last:
// the year of each, the 24 weeks before and the replacement days after.
QDate firstNeeded(QDate first);
QDate lastNeeded(QDate last);

// The findings of the days first … last, by day and then in the order of Rule. holidays: the
// public holidays of the account's state, Julian day numbers covering the days needed. A day
// without entries has no work, days off included.
std::vector<Finding> check(const Days &days, const QSet<qint64> &holidays, const Settings &settings,
                           QDate first, QDate last);

} // namespace WorkingTimeLaw
