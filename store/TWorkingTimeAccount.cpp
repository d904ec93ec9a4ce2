/*
 * Answers questions about the working-time account from settings kept in mSettings and the worked
 * days kept in mWorked. Every answer goes through settings(), which reads again when nothing is
 * kept or the data version has moved. The writing methods empty mSettings and hand the work to
 * AccountStore, so the next question reads what was stored.
 */
#include "store/TWorkingTimeAccount.h"

#include "store/AccountStore.h"
#include "store/EDatabaseError.h"
#include "store/TConnection.h"

const AccountSettings &TWorkingTimeAccount::settings() {
    // Another program's change of the settings shows at once.
    const qint64 version = mConnection->dataVersion();
    if (!mSettings || version != mSettingsVersion) {
        // Emptied before the read: if that throws, no old settings remain and the next call tries
        // again. The returned reference points into mSettings, so it ends with the next write or
        // reread.
        mSettings.reset();
        mSettings = AccountStore::read(*mConnection);
        mSettingsVersion = version;
    }
    return *mSettings;
}

void TWorkingTimeAccount::store(const AccountSettings &settings) {
    // The connection's own commits do not move its data version, so the kept settings must be
    // dropped by hand, here and in the other writing methods.
    mSettings.reset();
    AccountStore::writeSettings(*mConnection, settings);
}

void TWorkingTimeAccount::storeBasicWage(std::optional<qint64> cents) {
    mSettings.reset();
    AccountStore::writeBasicWage(*mConnection, cents);
}

void TWorkingTimeAccount::addDayOff(const DayOff &dayOff) {
    mSettings.reset();
    AccountStore::addDayOff(*mConnection, dayOff);
}

void TWorkingTimeAccount::removeDayOff(qint64 id) {
    mSettings.reset();
    AccountStore::removeDayOff(*mConnection, id);
}

void TWorkingTimeAccount::storeVacationYear(int year, const VacationYear &vacation) {
    mSettings.reset();
    AccountStore::writeVacationYear(*mConnection, year, vacation);
}

void TWorkingTimeAccount::replaceDaysOff(const QList<qint64> &removed, const QList<DayOff> &added) {
    mSettings.reset();
    AccountStore::replaceDaysOff(*mConnection, removed, added);
}

double TWorkingTimeAccount::balance() {
    const AccountSettings &account = settings();
    return account.firstDay.isValid() ? accountBalance(account, mWorked.days(), today()) : 0;
}

QList<AccountPeriod> TWorkingTimeAccount::periods(AccountMode mode, int year) {
    const AccountSettings &account = settings();
    if (!account.firstDay.isValid())
        return {};
    return accountPeriods(account, mWorked.days(), mode, year, today());
}

int TWorkingTimeAccount::remainingVacation(int year) {
    return remainingVacationDays(settings(), year);
}

SurchargeRules TWorkingTimeAccount::surchargeRules(const std::array<QString, 8> &weekday) {
    // State and holiday surcharge start empty and are filled only after settings() has succeeded,
    // so a failed read leaves just the weekday values.
    SurchargeRules rules{weekday, {}, {}};
    try {
        const AccountSettings &account = settings();
        rules.state = account.state;
        rules.holiday = account.holidaySurcharge;
    } catch (const EDatabaseError &) {
    }
    return rules;
}

void TWorkingTimeAccount::invalidate() {
    mSettings.reset();
    mWorked.invalidate();
}
