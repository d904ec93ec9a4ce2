#include "store/SqlStatement.h"

#include "store/EDatabaseError.h"
#include "store/TConnection.h"

#include <QSqlDriver>
#include <QSqlError>

#include <sqlite3.h>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Whether a transaction of db is open: SQLite leaves autocommit from BEGIN to COMMIT.
bool inTransaction(const QSqlDatabase &db) {
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return false;
    sqlite3 *handle = *static_cast<sqlite3 *const *>(v.constData());
    return handle && sqlite3_get_autocommit(handle) == 0;
}

const QString savepoint = u"sdx_nested"_s;

} // namespace

SqlStatement::SqlStatement(const QSqlDatabase &db, QString failure)
    : mQuery(db), mFailure(std::move(failure)) {
    // Rows are read once, in order: SQLite then hands them over without a copy of them all.
    mQuery.setForwardOnly(true);
}

SqlStatement &SqlStatement::exec(const QString &sql, const QVariantList &values) {
    prepare(sql);
    return run(values);
}

void SqlStatement::prepare(const QString &sql) {
    if (!mQuery.prepare(sql))
        fail();
}

SqlStatement &SqlStatement::run(const QVariantList &values) {
    for (qsizetype i = 0; i < values.size(); ++i)
        mQuery.bindValue(int(i), values[i]);
    if (!mQuery.exec())
        fail();
    return *this;
}

void SqlStatement::fail() const {
    throw EDatabaseError(mFailure + TConnection::errorText(mQuery.lastError()));
}

SqlTransaction::SqlTransaction(const QSqlDatabase &db, const QString &failure)
    : mStatement(db, failure), mNested(inTransaction(db)) {
    mStatement.exec(mNested ? u"SAVEPOINT "_s + savepoint : u"BEGIN IMMEDIATE"_s);
}

SqlTransaction::~SqlTransaction() {
    if (mDone)
        return;
    // Nothing to report from here: the failure that left the transaction is on its way already.
    QSqlQuery &query = mStatement.query();
    if (mNested) {
        query.exec(u"ROLLBACK TO "_s + savepoint);
        query.exec(u"RELEASE "_s + savepoint);
    } else {
        query.exec(u"ROLLBACK"_s);
    }
}

void SqlTransaction::commit() {
    mStatement.exec(mNested ? u"RELEASE "_s + savepoint : u"COMMIT"_s);
    mDone = true;
}
