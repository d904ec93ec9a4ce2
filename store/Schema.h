#pragma once

#include <QString>
#include <QStringList>

class QSqlDatabase;

// The database file and its layout.
namespace Schema {

inline constexpr char16_t fileName[] = u"sdx.mdb";

// The path of the database file in a database folder.
QString databaseFile(const QString &folder);

// Creates folder/sdx.mdb with every table, the indexes the views need and the single rows of
// the settings tables; year is the year the views start with. Refuses an existing file.
// Throws EDatabaseError; on failure no sdx.mdb is left behind.
void createDatabase(const QString &folder, int year);

// The names of the indexes the views need. They hold nothing but what the rows hold.
QStringList indexNames();

// Makes those of the indexes that are missing, as after restoring a daily copy, when the table
// of entries is exactly the one this program makes; any other file is left as it is. The ones
// there cost nothing. A file that refuses them (read-only) shows every view all the same, only
// slower.
void createMissingIndexes(const QSqlDatabase &db);

} // namespace Schema
