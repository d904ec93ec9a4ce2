#pragma once

#include "rules/AccountSettings.h"

#include <optional>

class TConnection;

// Reading and writing the account's tables. Writes run connection.BeforeWrite first and are one
// transaction each. All throw EDatabaseError with a German message.
namespace AccountStore {

AccountSettings read(TConnection &connection);
// The settings row (the law settings included) and the target hours (the stored rows are
// replaced); days off stay.
void writeSettings(TConnection &connection, const AccountSettings &settings);
// The basic hourly wage alone; the other settings stay.
void writeBasicWage(TConnection &connection, std::optional<qint64> cents);
// Stores a new range of days off and gives its ID.
qint64 addDayOff(TConnection &connection, const DayOff &dayOff);
void removeDayOff(TConnection &connection, qint64 id);
// Deletes the ranges of removed and stores those of added, all or nothing.
void replaceDaysOff(TConnection &connection, const QList<qint64> &removed,
                    const QList<DayOff> &added);
// The vacation of year; one with neither days nor carry-over is deleted.
void writeVacationYear(TConnection &connection, int year, const VacationYear &vacation);

} // namespace AccountStore
