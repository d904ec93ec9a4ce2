#pragma once

#include <QtGlobal>

#include <optional>
#include <vector>

class TConnection;

// The total of Gesamt over every entry, summed in the order of the entries' IDs one by one
// from zero, as a walk over the table gives it. The values are kept in memory and told about
// this program's own changes; a change by another program (or one this program did not
// report) is noticed and the values are read again.
class TEntryTotal {
public:
    explicit TEntryTotal(TConnection *connection) : mConnection(connection) {}

    double total(); // throws EDatabaseError
    void posted(qint64 id, double gesamt);
    void deleted(qint64 id);
    void invalidate() { mLoaded = false; }

private:
    void reload();
    bool isCurrent() const;

    TConnection *mConnection;
    bool mLoaded = false;
    qint64 mDataVersion = -1;
    std::vector<qint64> mIds; // ascending
    std::vector<double> mGesamt;
    std::optional<double> mSum; // the last sum, while the values have not changed
};
