#pragma once

#include <QtGlobal>

#include <vector>

class TConnection;

// An entry as the surcharge bands need it: date-time values as stored.
struct PayrollEntry {
    qint64 id = 0;
    double datum = 0;
    double von = 0;
    double bis = 0;
};

namespace PayrollEntries {

// The entries of month (1 … 12) of year, or of the whole year for month 0, of one category
// (0: all), in the order the period page shows them: Datum, Von, ID. An entry belongs to the
// month of its Datum, also where it goes on past midnight. Throws EDatabaseError.
std::vector<PayrollEntry> read(TConnection &connection, int year, int month, qint64 category);

} // namespace PayrollEntries
