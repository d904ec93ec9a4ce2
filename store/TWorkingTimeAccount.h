#pragma once

#include "rules/AccountBalance.h"
#include "rules/AccountSettings.h"
#include "rules/Clock.h"
#include "rules/SurchargeChoice.h"
#include "store/TWorkedDays.h"

#include <optional>
#include <utility>

class TConnection;

// The working-time account of the open database: its settings, read at the first use and again
// after every change made through this object or by another program, and the worked time of each
// day. Everything throws EDatabaseError with a German message.
class TWorkingTimeAccount {
public:
    // clock: "today" for the balance and the periods.
    TWorkingTimeAccount(TConnection *connection, Clock clock)
        : mConnection(connection), mClock(std::move(clock)), mWorked(connection) {}

    QDate today() const { return mClock().date(); }

    const AccountSettings &settings();
    bool kept() { return settings().firstDay.isValid(); }

    void store(const AccountSettings &settings);
    void storeBasicWage(std::optional<qint64> cents);
    void addDayOff(const DayOff &dayOff);
    void removeDayOff(qint64 id);
    void replaceDaysOff(const QList<qint64> &removed, const QList<DayOff> &added);
    void storeVacationYear(int year, const VacationYear &vacation);

    double balance();
    QList<AccountPeriod> periods(AccountMode mode, int year);
    // remainingVacationDays of year.
    int remainingVacation(int year);

    // How a new entry gets its surcharge, as the entry editor chooses it: weekday (index
    // 1 = Sunday … 7 = Saturday) and the public holidays of the account's state. Without the
    // account's tables only the weekday's; never throws.
    SurchargeRules surchargeRules(const std::array<QString, 8> &weekday);

    TWorkedDays &worked() { return mWorked; }
    // Forgets everything read, e.g. when another database is opened.
    void invalidate();

private:
    TConnection *mConnection;
    Clock mClock;
    TWorkedDays mWorked;
    std::optional<AccountSettings> mSettings;
    qint64 mSettingsVersion = -1;
};
