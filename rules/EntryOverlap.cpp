#include "rules/EntryOverlap.h"

#include <cmath>
#include <utility>

namespace {

constexpr qint64 msPerDay = 24 * 60 * 60 * 1000;

// In whole milliseconds, so that an end and a start typed alike compare equal.
qint64 ms(double value) {
    return std::llround(value * msPerDay);
}

qint64 timeOfDayMs(double value) {
    return ms(value - std::floor(value));
}

// From the start on the entry's day to its end, on the next day when it crosses midnight.
std::pair<qint64, qint64> span(const EntryTimes &entry) {
    const qint64 begin = qint64(std::floor(entry.datum)) * msPerDay + timeOfDayMs(entry.von);
    const qint64 von = timeOfDayMs(entry.von), bis = timeOfDayMs(entry.bis);
    return {begin, begin + (bis >= von ? bis - von : bis - von + msPerDay)};
}

} // namespace

bool entriesOverlap(const EntryTimes &a, const EntryTimes &b) {
    const auto [aBegin, aEnd] = span(a);
    const auto [bBegin, bEnd] = span(b);
    return aBegin < aEnd && bBegin < bEnd && aBegin < bEnd && bBegin < aEnd;
}

std::optional<EntryTimes> firstOverlap(const EntryTimes &entry,
                                       const std::vector<EntryTimes> &others) {
    for (const EntryTimes &other : others)
        if ((entry.id == 0 || other.id != entry.id) && entriesOverlap(entry, other))
            return other;
    return std::nullopt;
}
