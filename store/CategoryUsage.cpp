/*
 * Counts the entries of one category with a single bound query.
 */
#include "store/CategoryUsage.h"

#include "store/SqlStatement.h"
#include "store/TConnection.h"

using namespace Qt::StringLiterals;

int CategoryUsage::entries(TConnection &connection, qint64 categoryId) {
    SqlStatement query(connection.database(), QString());
    // COUNT(*) gives one row even for a category without entries, so a missing row means a
    // failure, not a count of 0.
    if (!query.exec(u"SELECT COUNT(*) FROM Daten WHERE Kategorie = ?"_s, {categoryId}).next())
        query.fail();
    return query.value(0).toInt();
}
