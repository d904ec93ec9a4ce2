#pragma once

#include "rules/EntryOverlap.h"

#include <optional>
#include <vector>

class TConnection;

// The stored entries that may overlap one of the day datum: those of the day before, the day
// and the day after, with their category names. Throws EDatabaseError.
std::vector<EntryTimes> overlapCandidates(TConnection &connection, double datum);

// The stored entry that entry overlaps, if any. Throws EDatabaseError.
std::optional<EntryTimes> storedOverlap(TConnection &connection, const EntryTimes &entry);
