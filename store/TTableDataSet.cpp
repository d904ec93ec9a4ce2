#include "store/TTableDataSet.h"

using namespace Qt::StringLiterals;

TTableDataSet::TTableDataSet(const QString &name, const QString &tableName, TConnection *connection,
                             QObject *parent)
    : TSqlDataSet(name, connection, parent), mTableName(tableName) {}

QString TTableDataSet::statement() const {
    // The row id comes first, as the key by which rows are written back.
    return u"SELECT rowid AS \"__key\", * FROM \"%1\""_s.arg(
        QString(mTableName).replace(u'"', u"\"\""_s));
}
