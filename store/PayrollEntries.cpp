/*
 * Reads the entries for the surcharge bands, building the query from the filters that are set.
 */
#include "store/PayrollEntries.h"

#include "store/SqlStatement.h"
#include "store/TConnection.h"

using namespace Qt::StringLiterals;

std::vector<PayrollEntry> PayrollEntries::read(TConnection &connection, int year, int month,
                                               qint64 category) {
    // Jahr and Monat are stored with every entry; the indexes of the period views lead with them.
    QString sql = u"SELECT ID, Datum, Von, Bis FROM Daten WHERE Jahr = ?"_s;
    // Values are bound by position, so each condition must append its text and its value together,
    // in the same order.
    QVariantList values{year};
    if (month > 0) {
        sql += u" AND Monat = ?"_s;
        values << month;
    }
    if (category > 0) {
        sql += u" AND Kategorie = ?"_s;
        values << category;
    }
    sql += u" ORDER BY Datum, Von, ID"_s;
    SqlStatement query(connection.database(), u"Die Zuschläge können nicht gelesen werden: "_s);
    query.exec(sql, values);
    std::vector<PayrollEntry> entries;
    while (query.next()) {
        if (query.isNull(1))
            continue;
        entries.push_back({query.value(0).toLongLong(), query.value(1).toDouble(),
                           query.value(2).toDouble(), query.value(3).toDouble()});
    }
    return entries;
}
