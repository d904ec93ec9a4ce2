/*
 * Finds out whether an entry's working time collides with that of stored entries. storedOverlap is
 * the full path: overlapCandidates reads the entries of the neighbouring days, and firstOverlap
 * tests them in turn with entriesOverlap, which compares spans in whole milliseconds. Dates and
 * times are day numbers with the time as fraction; from Von and Bis just the fraction is used, the
 * day comes from Datum.
 */
#include "store/EntryOverlap.h"

#include "store/EDatabaseError.h"
#include "store/TConnection.h"

#include <QSqlError>
#include <QSqlQuery>

#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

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
    // For 22:00 to 06:00 the difference is -16 hours, and the added day makes it 8. Equal times
    // give an empty span, not 24 hours.
    return {begin, begin + (bis >= von ? bis - von : bis - von + msPerDay)};
}

} // namespace

bool entriesOverlap(const EntryTimes &a, const EntryTimes &b) {
    const auto [aBegin, aEnd] = span(a);
    const auto [bBegin, bEnd] = span(b);
    // The ends are exclusive, so 08:00-12:00 and 12:00-16:00 do not collide. The first two tests
    // rule out empty spans, which would otherwise collide when lying inside another one.
    return aBegin < aEnd && bBegin < bEnd && aBegin < bEnd && bBegin < aEnd;
}

std::optional<EntryTimes> firstOverlap(const EntryTimes &entry,
                                       const std::vector<EntryTimes> &others) {
    for (const EntryTimes &other : others)
        if ((entry.id == 0 || other.id != entry.id) && entriesOverlap(entry, other))
            return other;
    return std::nullopt;
}

std::vector<EntryTimes> overlapCandidates(TConnection &connection, double datum) {
    QSqlQuery query(connection.database());
    query.setForwardOnly(true);
    const double day = std::floor(datum);
    bool ok = query.prepare(u"SELECT Daten.ID, Daten.Datum, Daten.Von, Daten.Bis, "
                            u"Kategorien.Bezeichnung FROM Daten LEFT JOIN Kategorien "
                            u"ON Kategorien.ID = Daten.Kategorie "
                            u"WHERE Daten.Datum >= ? AND Daten.Datum < ? "
                            u"ORDER BY Daten.Datum, Daten.Von, Daten.ID"_s);
    // A span is shorter than 24 hours, so one day on either side is enough: the day before may run
    // into this one, and this entry may run into the next. Day 100 reads 99 up to, but not
    // including, 102.
    query.addBindValue(day - 1);
    query.addBindValue(day + 2);
    ok = ok && query.exec();
    if (!ok)
        throw EDatabaseError(u"Daten: "_s + TConnection::errorText(query.lastError()));
    std::vector<EntryTimes> candidates;
    while (query.next())
        candidates.push_back({query.value(0).toLongLong(), query.value(1).toDouble(),
                              query.value(2).toDouble(), query.value(3).toDouble(),
                              query.value(4).toString()});
    return candidates;
}

std::optional<EntryTimes> storedOverlap(TConnection &connection, const EntryTimes &entry) {
    return firstOverlap(entry, overlapCandidates(connection, entry.datum));
}
