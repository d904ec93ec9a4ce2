#pragma once

#include <QString>

// The database file and its layout.
namespace Schema {

inline constexpr char16_t fileName[] = u"sdx.mdb";

// The path of the database file in a database folder.
QString databaseFile(const QString &folder);

// Creates folder/sdx.mdb with every table, the indexes the views need and the single rows of
// the settings tables; year is the year the views start with. Refuses an existing file.
// Throws EDatabaseError; on failure no sdx.mdb is left behind.
void createDatabase(const QString &folder, int year);

} // namespace Schema
