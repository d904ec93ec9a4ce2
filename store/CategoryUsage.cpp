/*
 * Counts the entries of one category in the database itself; a category without entries gives 0
 * and no error, because COUNT(*) yields a row even then.
 */
#include "store/CategoryUsage.h"

#include "store/EDatabaseError.h"
#include "store/TConnection.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

int CategoryUsage::entries(TConnection &connection, qint64 categoryId) {
    QSqlQuery query(connection.database());
    if (!query.prepare(u"SELECT COUNT(*) FROM Daten WHERE Kategorie = ?"_s))
        throw EDatabaseError(TConnection::errorText(query.lastError()));
    query.addBindValue(categoryId);
    if (!query.exec() || !query.next())
        throw EDatabaseError(TConnection::errorText(query.lastError()));
    return query.value(0).toInt();
}
