#pragma once

#include <QString>
#include <QStringView>

struct sqlite3;

// Finding an entry again by a word of its remarks or its category: letter case and the marks
// over letters do not count, and ß counts as ss, as in a German word list ("Über", "über" and
// "uber" are the same word; "ueber" is another one).
namespace SearchText {

// The text as it is compared: case folded, ä ö ü and every other marked Latin letter as its
// plain letter, ß as ss.
QString folded(QStringView text);

// True when the folded needle occurs in the folded text; an empty needle occurs everywhere.
bool contains(QStringView text, QStringView needle);

// The SQL function the statements search with, sdx_contains(text, needle): 1 when the folded
// needle occurs in the folded text as it stands (no wildcards), 0 otherwise or for NULL text.
inline constexpr char sqlFunction[] = "sdx_contains";
// Makes sdx_contains known to a connection; false when SQLite refuses it.
bool registerSqlFunction(sqlite3 *db);

} // namespace SearchText
