/*
 * Reads the entries dated around a given day and lets the overlap rule pick the one that collides
 * with an entry.
 */
#include "store/StoredOverlap.h"

#include "store/SqlStatement.h"
#include "store/TConnection.h"

#include <cmath>

using namespace Qt::StringLiterals;

std::vector<EntryTimes> overlapCandidates(TConnection &connection, double datum) {
    SqlStatement query(connection.database(), u"Daten: "_s);
    // Any time of day is dropped: 45000.75 gives day 45000 and the half-open range 44999 to 45002,
    // which is three whole days.
    const double day = std::floor(datum);
    // The left join keeps entries without a matching category; their name comes out empty.
    query.exec(u"SELECT Daten.ID, Daten.Datum, Daten.Von, Daten.Bis, "
               u"Kategorien.Bezeichnung FROM Daten LEFT JOIN Kategorien "
               u"ON Kategorien.ID = Daten.Kategorie "
               u"WHERE Daten.Datum >= ? AND Daten.Datum < ? "
               u"ORDER BY Daten.Datum, Daten.Von, Daten.ID"_s,
               {day - 1, day + 2});
    std::vector<EntryTimes> candidates;
    while (query.next())
        candidates.push_back({query.value(0).toLongLong(), query.value(1).toDouble(),
                              query.value(2).toDouble(), query.value(3).toDouble(),
                              query.value(4).toString()});
    return candidates;
}

std::optional<EntryTimes> storedOverlap(TConnection &connection, const EntryTimes &entry) {
    // The query excludes no ID, so an entry already stored on these days is itself among the
    // candidates.
    return firstOverlap(entry, overlapCandidates(connection, entry.datum));
}
