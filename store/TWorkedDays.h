#pragma once

#include "rules/WorkingTimeLaw.h"
#include "rules/AccountBalance.h"

class TConnection;

// The worked time of every day with entries (DauerVonBis, an entry counted on its start day),
// for the working-time account. Read once and then kept: the data module tells it the days its
// own changes touch; a change by another program (SQLite's data_version) or an entry of this
// connection it was not told of (a new highest ID) makes it read everything again.
class TWorkedDays {
public:
    explicit TWorkedDays(TConnection *connection) : mConnection(connection) {}

    const WorkedDays &days(); // throws EDatabaseError
    // The work of every day as the Arbeitszeitgesetz looks at it, read at the first call and
    // then kept like the days. Throws EDatabaseError.
    const WorkingTimeLaw::Days &lawDays();
    // The day of the date-time value datum has changed entries; read it again.
    void changed(double datum);
    void invalidate() { mLoaded = false; }

private:
    void reload();
    bool isCurrent() const;
    qint64 maxId() const;
    void remember();
    void reloadLaw();

    TConnection *mConnection;
    bool mLoaded = false;
    qint64 mDataVersion = -1;
    qint64 mMaxId = -1;
    WorkedDays mDays;
    bool mLawLoaded = false;
    WorkingTimeLaw::Days mLawDays;
};
