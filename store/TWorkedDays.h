#pragma once

#include "store/AccountBalance.h"

class TConnection;

// The worked time of every day with entries (DauerVonBis, an entry counted on its start day),
// for the working-time account. Read once and then kept: the data module tells it the days its
// own changes touch, and any other change of the file (another program, another write of this
// connection it was not told of) makes it read everything again.
class TWorkedDays {
public:
    explicit TWorkedDays(TConnection *connection) : mConnection(connection) {}

    const WorkedDays &days(); // throws EDatabaseError
    // The day of the date-time value datum has changed entries; read it again.
    void changed(double datum);
    void invalidate() { mLoaded = false; }

private:
    void reload();
    bool isCurrent() const;
    void remember();

    TConnection *mConnection;
    bool mLoaded = false;
    qint64 mDataVersion = -1;
    qint64 mChanges = -1;
    WorkedDays mDays;
};
