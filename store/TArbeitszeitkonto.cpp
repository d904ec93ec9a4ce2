/*
 * Answers questions about the account from settings read on first use and then kept. Each change
 * drops them before it writes, so the next question reads the stored state again, even after a
 * write that threw.
 */
#include "store/TArbeitszeitkonto.h"

// The reference ends with the next store, addDayOff, removeDayOff or invalidate.
const AccountSettings &TArbeitszeitkonto::settings() {
    if (!mSettings)
        mSettings = AccountStore::read(*mConnection);
    return *mSettings;
}

void TArbeitszeitkonto::store(const AccountSettings &settings) {
    mSettings.reset();
    AccountStore::writeSettings(*mConnection, settings);
}

void TArbeitszeitkonto::addDayOff(const DayOff &dayOff) {
    mSettings.reset();
    AccountStore::addDayOff(*mConnection, dayOff);
}

void TArbeitszeitkonto::removeDayOff(qint64 id) {
    mSettings.reset();
    AccountStore::removeDayOff(*mConnection, id);
}

double TArbeitszeitkonto::balance() {
    const AccountSettings &account = settings();
    // Without a valid first day the balance is 0 and the worked days are not asked for.
    return account.firstDay.isValid() ? accountBalance(account, mWorked.days(), today()) : 0;
}

QList<AccountPeriod> TArbeitszeitkonto::periods(AccountMode mode, int year) {
    const AccountSettings &account = settings();
    if (!account.firstDay.isValid())
        return {};
    return accountPeriods(account, mWorked.days(), mode, year, today());
}

int TArbeitszeitkonto::remainingVacation(int year) {
    // Not held at zero: 30 days with 32 taken gives -2.
    return settings().vacationDays - vacationDaysTaken(settings(), year);
}

void TArbeitszeitkonto::invalidate() {
    mSettings.reset();
    mWorked.invalidate();
}
