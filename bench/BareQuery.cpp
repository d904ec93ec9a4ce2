/*
 * Runs one SQL statement through the SQLite C interface and fetches each column by its stored
 * type, which is asked anew per row because SQLite types values, not columns. A statement that
 * can't be prepared gives -1, distinct from 0 for an empty result.
 */
#include "BareQuery.h"

#include <sqlite3.h>

#include <benchmark/benchmark.h>

qint64 bareRead(sqlite3 *db, const QByteArray &sql) {
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK)
        return -1;
    qint64 rows = 0;
    const int columns = sqlite3_column_count(stmt);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(stmt, c)) {
            case SQLITE_INTEGER:
                // Keeps the compiler from dropping a read whose value goes unused.
                benchmark::DoNotOptimize(sqlite3_column_int64(stmt, c));
                break;
            case SQLITE_FLOAT:
                benchmark::DoNotOptimize(sqlite3_column_double(stmt, c));
                break;
            case SQLITE_TEXT:
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
                benchmark::DoNotOptimize(sqlite3_column_bytes(stmt, c));
                break;
            // NULL and blob values are not fetched; their row still counts.
            default:
                break;
            }
        }
    }
    sqlite3_finalize(stmt);
    return rows;
}
