#pragma once

#include <QString>

#include <optional>
#include <vector>

// Whether the times of two entries intersect. An entry is stored as its day (Datum) and two
// times of day (Von, Bis), date-time values as in TimeArithmetic; an end before the start
// crosses midnight into the next day, as the program books such an entry on its start day.
// An entry that ends when another begins does not overlap it; one of no length overlaps none.
struct EntryTimes {
    qint64 id = 0; // 0: not stored yet
    double datum = 0;
    double von = 0;
    double bis = 0;
    QString kategorie; // the category's name; empty for none
};

bool entriesOverlap(const EntryTimes &a, const EntryTimes &b);

// The first of others that overlaps entry, leaving out the stored entry itself (same id).
std::optional<EntryTimes> firstOverlap(const EntryTimes &entry,
                                       const std::vector<EntryTimes> &others);
