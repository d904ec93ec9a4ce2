#pragma once

#include <QStringList>

#include <sqlite3.h>

// Every statement the connection prepares, as written, before parameters are bound.
class StatementTrace {
public:
    explicit StatementTrace(sqlite3 *db) : mDb(db) {
        sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &StatementTrace::record, this);
    }
    ~StatementTrace() { sqlite3_trace_v2(mDb, 0, nullptr, nullptr); }
    StatementTrace(const StatementTrace &) = delete;
    StatementTrace &operator=(const StatementTrace &) = delete;

    QStringList statements;

private:
    static int record(unsigned, void *context, void *, void *sql) {
        const auto *text = static_cast<const char *>(sql);
        // Statements run inside triggers arrive as comments; the program has none.
        if (text && qstrncmp(text, "--", 2) != 0)
            static_cast<StatementTrace *>(context)->statements << QString::fromUtf8(text);
        return 0;
    }
    sqlite3 *mDb;
};
