/*
 * Keeps the working time of each day in memory, read from the table Daten, so that repeated
 * questions need no full read. days() and lawDays() first ask isCurrent() and call reload() when
 * the answer is no; the second map is built by reloadLaw() only once lawDays() wants it. changed()
 * renews a single day in both maps instead. mLoaded and mLawLoaded tell which map counts, while
 * mDataVersion and mMaxId hold the state of the database they belong to.
 */
#include "store/TWorkedDays.h"

#include "rules/TimeArithmetic.h"
#include "store/EDatabaseError.h"
#include "store/TConnection.h"

#include <QSqlError>
#include <QSqlQuery>

#include <cmath>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

QString failure(sqlite3 *db, int rc) {
    return u"Daten: "_s + TConnection::errorText(
                              QSqlError(QString(), QString::fromUtf8(db ? sqlite3_errmsg(db) : ""),
                                        QSqlError::StatementError, QString::number(rc)));
}

// Calls take(Datum, Von, Bis) for each row with a date.
template<typename Take> void readRows(sqlite3 *db, sqlite3_stmt *stmt, Take take) {
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (sqlite3_column_type(stmt, 0) == SQLITE_NULL)
            continue;
        take(sqlite3_column_double(stmt, 0), sqlite3_column_double(stmt, 1),
             sqlite3_column_double(stmt, 2));
    }
    // Finalized here on success and failure alike, so callers must not do it again; rc still holds
    // the result of the last step.
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        throw EDatabaseError(failure(db, rc));
}

// Adds DauerVonBis of each row (Datum, Von, Bis) to its day.
void sumRows(sqlite3 *db, sqlite3_stmt *stmt, WorkedDays &days) {
    readRows(db, stmt, [&days](double datum, double von, double bis) {
        // The whole part of the start value is the day: an entry starting at 46083.9 counts for
        // 46083, even if it ends after midnight.
        days[qint64(std::floor(datum))] += DauerVonBis(von, bis);
    });
}

} // namespace

const WorkedDays &TWorkedDays::days() {
    if (!isCurrent())
        reload();
    return mDays;
}

// Another connection's commit moves the data version; an insert of our own that was not
// reported shows as a new highest ID.
bool TWorkedDays::isCurrent() const {
    return mLoaded && mConnection->dataVersion() == mDataVersion && maxId() == mMaxId;
}

qint64 TWorkedDays::maxId() const {
    sqlite3 *db = mConnection->handle();
    sqlite3_stmt *stmt = nullptr;
    // Stays -1 without a handle or when the query fails; an empty table gives 0, because max() is
    // then NULL.
    qint64 id = -1;
    if (db &&
        sqlite3_prepare_v2(db, "SELECT max(ID) FROM Daten", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        id = sqlite3_column_type(stmt, 0) == SQLITE_NULL ? 0 : sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return id;
}

void TWorkedDays::remember() {
    mDataVersion = mConnection->dataVersion();
    mMaxId = maxId();
}

void TWorkedDays::reload() {
    mLoaded = false;
    mLawLoaded = false;
    mDays.clear();
    sqlite3 *db = mConnection->handle();
    if (!db)
        throw EDatabaseError(u"Daten: Die Datenbank ist nicht geöffnet."_s);
    // Taken before the rows are read: a commit by another program in between then differs from the
    // remembered version and leads to another reload, instead of going unnoticed.
    remember();
    // Straight from SQLite, as for the total of all entries: a million rows through QVariant
    // would cost ten times as long.
    sqlite3_stmt *stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db, "SELECT Datum, Von, Bis FROM Daten", -1, &stmt, nullptr);
    if (rc != SQLITE_OK)
        throw EDatabaseError(failure(db, rc));
    sumRows(db, stmt, mDays);
    // Set last, so a read that throws half-way leaves the days marked as not loaded.
    mLoaded = true;
}

const WorkingTimeLaw::Days &TWorkedDays::lawDays() {
    if (!isCurrent())
        reload();
    // reload() clears mLawLoaded, so stale days are rebuilt here as well.
    if (!mLawLoaded)
        reloadLaw();
    return mLawDays;
}

void TWorkedDays::reloadLaw() {
    mLawDays.clear();
    sqlite3 *db = mConnection->handle();
    sqlite3_stmt *stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db, "SELECT Datum, Von, Bis FROM Daten", -1, &stmt, nullptr);
    if (rc != SQLITE_OK)
        throw EDatabaseError(failure(db, rc));
    std::vector<WorkingTimeLaw::Entry> entries;
    readRows(db, stmt, [&entries](double datum, double von, double bis) {
        entries.push_back({datum, von, bis});
    });
    mLawDays = WorkingTimeLaw::daysOf(entries);
    mLawLoaded = true;
}

void TWorkedDays::changed(double datum) {
    if (!mLoaded)
        return;
    sqlite3 *db = mConnection->handle();
    // Only this program's own change may have happened since the last look.
    if (!db || mConnection->dataVersion() != mDataVersion) {
        // Nothing is read here; the next days() or lawDays() reads everything.
        mLoaded = false;
        mLawLoaded = false;
        return;
    }
    // For 46083.75 the range is 46083 up to but not including 46084, so an entry at the next
    // midnight stays out.
    const double day = std::floor(datum);
    sqlite3_stmt *stmt = nullptr;
    int rc = sqlite3_prepare_v2(
        db, "SELECT Datum, Von, Bis FROM Daten WHERE Datum >= ? AND Datum < ?", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) {
        mLoaded = false;
        mLawLoaded = false;
        return;
    }
    sqlite3_bind_double(stmt, 1, day);
    sqlite3_bind_double(stmt, 2, day + 1);
    WorkedDays fresh;
    std::vector<WorkingTimeLaw::Entry> entries;
    try {
        readRows(db, stmt, [&](double datum, double von, double bis) {
            fresh[qint64(std::floor(datum))] += DauerVonBis(von, bis);
            entries.push_back({datum, von, bis});
        });
    } catch (const EDatabaseError &) {
        mLoaded = false;
        mLawLoaded = false;
        return;
    }
    // Erased first, so a day whose last entry was deleted disappears from the map.
    mDays.erase(qint64(day));
    if (!fresh.empty())
        mDays[qint64(day)] = fresh.begin()->second;
    if (mLawLoaded)
        WorkingTimeLaw::setDay(mLawDays, dateFromValue(day), entries);
    // An own insert raises the highest ID; without this line isCurrent() would fail and the whole
    // table be read again.
    mMaxId = maxId();
}
