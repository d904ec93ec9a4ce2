#pragma once

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

#include <array>
#include <optional>

// The target hours of each weekday from a day on. Durations as date-time values (1.0 = 24 h),
// index = Qt's day of the week (1 = Monday … 7 = Sunday; 0 unused).
struct TargetHours {
    QDate validFrom; // the first of them holds from the beginning, whatever its date
    std::array<double, 8> perWeekday{};
};

enum class DayOffKind { Vacation = 1, Sickness = 2, TimeOffInLieu = 3 };

// "Urlaub", "Krank", "Freizeitausgleich"; empty for anything else.
QString dayOffKindName(DayOffKind kind);

// A day or a range of days off, both ends included.
struct DayOff {
    qint64 id = 0;
    QDate first;
    QDate last;
    DayOffKind kind = DayOffKind::Vacation;
};

// The kind of the day off on date, if any.
std::optional<DayOffKind> dayOffOn(const QList<DayOff> &daysOff, QDate date);

// What is left of off without the days from..to (both counted): none, one or two ranges of its
// kind, with no ID. A day of illness during a vacation is no day of vacation (§ 9 BUrlG), so
// "Krank" takes such days out of the "Urlaub" they fall in.
QList<DayOff> withoutDays(const DayOff &off, QDate from, QDate to);

// The vacation of one year as the person set it.
struct VacationYear {
    std::optional<int> days; // the year's vacation days; none: computed from vacationDays
    int carriedOver = 0;     // days carried over from the year before
    bool operator==(const VacationYear &) const = default;
};

// Everything the working-time account is computed from, as stored in its tables.
struct AccountSettings {
    QDate firstDay;            // invalid: no account is kept
    double openingBalance = 0; // a duration that may be negative
    QString state;             // the state code for public holidays, empty for none
    QString holidaySurcharge = QStringLiteral("0,00");
    int vacationDays = 30;                 // per year
    std::optional<qint64> basicWageCents;  // per hour, for the tax-free surcharges; none: unset
    QList<TargetHours> targets;            // by validFrom, never empty
    QList<DayOff> daysOff;                 // by first day
    std::optional<bool> lawCheck;          // "Arbeitszeitgesetz prüfen"; none: not chosen yet
    bool shortRest = false;                // "Ruhezeit auf 10 Stunden verkürzt (§ 5 Abs. 2)"
    QMap<int, VacationYear> vacationYears; // by year; a year not in it has neither

    // The target hours on date without regard to holidays and days off.
    double targetOn(QDate date) const;
    // Whether the entries are checked against the Arbeitszeitgesetz: as chosen, and until then
    // whenever the account is kept.
    bool checksLaw() const { return lawCheck.value_or(firstDay.isValid()); }
};
