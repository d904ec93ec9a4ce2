#pragma once

#include <QByteArray>

struct sqlite3;

// The least the engine must do for a statement, as the strict measure beside the program:
// prepared and stepped through with every result column read as the program reads it
// (integers and doubles as numbers, text as UTF-8). The number of rows.
qint64 bareRead(sqlite3 *db, const QByteArray &sql);
