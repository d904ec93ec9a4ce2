/*
 * Holds the entries' IDs and Gesamt values in two parallel vectors and adds them up on demand.
 * total() checks the cache against the database, rereads it when stale and sums only if no sum is
 * kept. posted() and deleted() patch both vectors at the same index, and do nothing before the
 * first load.
 */
#include "store/TEntryTotal.h"

#include "store/EDatabaseError.h"
#include "store/SqlStatement.h"
#include "store/TConnection.h"

#include <QSqlError>

#include <algorithm>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// A missing row counts as failure; max() over an empty table still gives a row, holding NULL.
QVariant scalar(TConnection *connection, const QString &sql) {
    SqlStatement query(connection->database(), u"Daten: "_s);
    if (!query.exec(sql).next())
        query.fail();
    return query.value(0);
}

} // namespace

double TEntryTotal::total() {
    if (!isCurrent())
        reload();
    if (!mSum) {
        double sum = 0;
        for (const double gesamt : mGesamt)
            sum += gesamt;
        mSum = sum;
    }
    return *mSum;
}

void TEntryTotal::posted(qint64 id, double gesamt) {
    if (!mLoaded)
        return;
    // Dropped, not adjusted by the difference: adding doubles in another order can round
    // differently.
    mSum.reset();
    // With IDs 3, 5, 9, posting 5 overwrites index 1, while posting 7 inserts at index 2.
    const auto at = std::lower_bound(mIds.begin(), mIds.end(), id);
    const auto index = at - mIds.begin();
    if (at != mIds.end() && *at == id) {
        mGesamt[size_t(index)] = gesamt;
    } else {
        mIds.insert(at, id);
        mGesamt.insert(mGesamt.begin() + index, gesamt);
    }
}

void TEntryTotal::deleted(qint64 id) {
    if (!mLoaded)
        return;
    const auto at = std::lower_bound(mIds.begin(), mIds.end(), id);
    if (at == mIds.end() || *at != id)
        return;
    mSum.reset();
    // Goes first, because erasing from mIds invalidates the iterator the index comes from.
    mGesamt.erase(mGesamt.begin() + (at - mIds.begin()));
    mIds.erase(at);
}

// Another connection's commit moves the data version; an insert of our own that was not
// reported shows as a new highest ID.
bool TEntryTotal::isCurrent() const {
    if (!mLoaded)
        return false;
    if (scalar(mConnection, u"PRAGMA data_version"_s).toLongLong() != mDataVersion)
        return false;
    const QVariant maxId = scalar(mConnection, u"SELECT max(ID) FROM Daten"_s);
    return maxId.isNull() ? mIds.empty() : !mIds.empty() && mIds.back() == maxId.toLongLong();
}

void TEntryTotal::reload() {
    mLoaded = false;
    // Taken before the rows, so that a foreign commit during the read shows as a changed version
    // next time.
    mDataVersion = scalar(mConnection, u"PRAGMA data_version"_s).toLongLong();
    mIds.clear();
    mGesamt.clear();
    mSum.reset();

    // Read straight from SQLite: a million rows through QVariant would cost ten times as long.
    sqlite3 *db = mConnection->handle();
    sqlite3_stmt *stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT ID, Gesamt FROM Daten ORDER BY ID", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            mIds.push_back(sqlite3_column_int64(stmt, 0));
            mGesamt.push_back(sqlite3_column_double(stmt, 1)); // NULL reads as 0
        }
    }
    sqlite3_finalize(stmt);
    // rc holds either the prepare error or the last step's result, so one test covers both.
    if (rc != SQLITE_DONE)
        throw EDatabaseError(u"Daten: "_s + TConnection::errorText(QSqlError(
                                                QString(), QString::fromUtf8(sqlite3_errmsg(db)),
                                                QSqlError::StatementError, QString::number(rc))));
    mLoaded = true;
}
