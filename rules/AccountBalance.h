#pragma once

#include "rules/AccountSettings.h"

#include <QDate>
#include <QList>

#include <map>
#include <optional>
#include <utility>

// The working-time account computed from its settings and the worked time of each day.
// Durations as date-time values (1.0 = 24 h). Only days from the account's first day through
// today count. A public holiday has no target; a day of Urlaub or Krank is credited with the
// part of its target that the day's work does not cover (never more than its target with the
// work), a day of Freizeitausgleich with nothing. Days of Urlaub or Krank after today are planned:
// shown with their period, credited only once they have come.

// Day number (the integer part of a date-time value) → worked time of the entries that start
// on that day, without surcharge.
using WorkedDays = std::map<qint64, double>;

enum class AccountMode { Weeks, Months, Years };

struct AccountPeriod {
    int number = 0; // ISO week, month or year
    QDate first;
    QDate last;
    double target = 0;
    double worked = 0;
    double credit = 0;  // the targets of days of Urlaub and Krank
    double planned = 0; // the same of days after today; in no difference or balance
    double balance = 0; // the running balance at the period's last counted day

    double difference() const { return worked + credit - target; }
};

// The periods of a year (weeks of its ISO week-year, or months) or, for Years, every year from
// the first day's on, each with the balance at its end. Periods wholly before the first day are
// left out, and those after today unless they hold planned days off; none without a first day.
QList<AccountPeriod> accountPeriods(const AccountSettings &settings, const WorkedDays &worked,
                                    AccountMode mode, int year, QDate today);

// Opening balance plus worked + credit − target of every day from the first day through
// today (none before the first day); 0 without a first day.
double accountBalance(const AccountSettings &settings, const WorkedDays &worked, QDate today);

// The days from first to last (both counted) that hold work, with their worked time, in order.
QList<std::pair<QDate, double>> workedDaysIn(const WorkedDays &worked, QDate first, QDate last);

// The days from first to last (both counted) that have a target: no holiday, no free weekday.
int workingDays(const AccountSettings &settings, QDate first, QDate last);

// The days of Urlaub in year that would have had a target.
int vacationDaysTaken(const AccountSettings &settings, int year);

// The vacation of a year the account begins in after 1 January: one twelfth of perYear for
// every full month from firstDay to the year's end (§ 5 Abs. 1 BUrlG), a fraction of at least
// half a day counted as a whole day (§ 5 Abs. 2), a smaller one not at all.
int partYearVacationDays(int perYear, QDate firstDay);

// How the days of a year's vacation come about.
enum class VacationBasis { None, Year, PartYear, Set };

// The vacation days of year: those set for it, else in the account's first year
// partYearVacationDays, in later years vacationDays; none before the first day or without an
// account.
int vacationEntitlement(const AccountSettings &settings, int year, VacationBasis *basis = nullptr);

// Entitlement and carry-over of year less the days of Urlaub taken in it; may be negative.
int remainingVacationDays(const AccountSettings &settings, int year);

// "+05:30", "-12:00" or "00:00"; whole minutes, hours not wrapped at 24.
QString BalanceText(double balance);

// A duration typed as "h", "h:mm" or either with a leading "+" or "-" (blanks around are
// ignored); nothing when the text is none of these or the minutes exceed 59.
std::optional<double> durationFromText(const QString &text);
