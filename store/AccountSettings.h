#pragma once

#include <QDate>
#include <QList>
#include <QMap>
#include <QString>

#include <array>
#include <optional>

class TConnection;

// The target hours of each weekday from a day on. Durations as date-time values (1.0 = 24 h),
// index = Qt's day of the week (1 = Monday … 7 = Sunday; 0 unused).
struct TargetHours {
    QDate validFrom; // the first of them holds from the beginning, whatever its date
    std::array<double, 8> perWeekday{};
};

enum class DayOffKind { Urlaub = 1, Krank = 2, Freizeitausgleich = 3 };

// "Urlaub", "Krank", "Freizeitausgleich"; empty for anything else.
QString dayOffKindName(DayOffKind kind);

// A day or a range of days off, both ends included.
struct DayOff {
    qint64 id = 0;
    QDate first;
    QDate last;
    DayOffKind kind = DayOffKind::Urlaub;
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
    QMap<int, VacationYear> vacationYears; // by year; a year not in it has neither

    // The target hours on date without regard to holidays and days off.
    double targetOn(QDate date) const;
};

// Reading and writing the account's tables. Writes run connection.BeforeWrite first and are one
// transaction each. All throw EDatabaseError with a German message.
namespace AccountStore {

AccountSettings read(TConnection &connection);
// The settings row and the target hours (the stored rows are replaced); days off stay.
void writeSettings(TConnection &connection, const AccountSettings &settings);
// The basic hourly wage alone; the other settings stay.
void writeBasicWage(TConnection &connection, std::optional<qint64> cents);
// Stores a new range of days off and gives its ID.
qint64 addDayOff(TConnection &connection, const DayOff &dayOff);
void removeDayOff(TConnection &connection, qint64 id);
// The vacation of year; one with neither days nor carry-over is deleted.
void writeVacationYear(TConnection &connection, int year, const VacationYear &vacation);
// Deletes the ranges of removed and stores those of added, all or nothing.
void replaceDaysOff(TConnection &connection, const QList<qint64> &removed,
                    const QList<DayOff> &added);

} // namespace AccountStore
