#pragma once

#include "rules/WorkingTimeLaw.h"

#include <QSet>

#include <vector>

class TConnection;
class TWorkingTimeAccount;

// The checks of the Arbeitszeitgesetz on the open database, with the account's state for the
// public holidays and its law settings: the findings of a period, and those an entry being
// typed would make. Everything throws EDatabaseError with a German message.
class TLawCheck {
public:
    // Both must outlive this object.
    TLawCheck(TConnection *connection, TWorkingTimeAccount *account)
        : mConnection(connection), mAccount(account) {}

    // "Arbeitszeitgesetz prüfen" as set; never throws (false when nothing can be read).
    bool active();

    // The findings of the days first … last.
    std::vector<WorkingTimeLaw::Finding> period(QDate first, QDate last);

    // The entry as typed, in place of its stored version (id 0: a new entry): the findings of
    // its day, the rest before the next day with entries and the 24 weeks ending with its week.
    std::vector<WorkingTimeLaw::Finding> forEntry(qint64 id, double datum, double von, double bis);
    // New entries beside the stored ones, as an import would add them: the findings of their
    // days, of the rest before the next day with entries and of the 24 weeks ending with each
    // of their weeks.
    std::vector<WorkingTimeLaw::Finding>
    forNewEntries(const std::vector<WorkingTimeLaw::Entry> &entries);

private:
    std::vector<WorkingTimeLaw::Entry> entriesOfDay(double day, qint64 exceptId);
    QSet<qint64> holidays(QDate first, QDate last);
    // The findings days make around the changed days (Julian day numbers).
    std::vector<WorkingTimeLaw::Finding> around(const WorkingTimeLaw::Days &days,
                                                const QSet<qint64> &changed);
    WorkingTimeLaw::Settings settings();

    TConnection *mConnection;
    TWorkingTimeAccount *mAccount;
};
