#pragma once

#include "store/AccountBalance.h"
#include "store/AccountSettings.h"
#include "store/SurchargeChoice.h"
#include "store/TWorkedDays.h"

#include <functional>
#include <optional>

class TConnection;

// The working-time account of the open database: its settings, read at the first use and again
// after every change made through this object or by another program, and the worked time of each
// day. Everything throws EDatabaseError with a German message.
class TWorkingTimeAccount {
public:
    explicit TWorkingTimeAccount(TConnection *connection)
        : mConnection(connection), mWorked(connection) {}

    // "Today" for the balance; the clock unless a test pins it.
    std::function<QDate()> today = [] {
        return QDate::currentDate();
    };

    const AccountSettings &settings();
    bool kept() { return settings().firstDay.isValid(); }

    void store(const AccountSettings &settings);
    void storeBasicWage(std::optional<qint64> cents);
    void addDayOff(const DayOff &dayOff);
    void removeDayOff(qint64 id);

    double balance();
    QList<AccountPeriod> periods(AccountMode mode, int year);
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
    TWorkedDays mWorked;
    std::optional<AccountSettings> mSettings;
    qint64 mSettingsVersion = -1;
};
