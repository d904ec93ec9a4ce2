#pragma once

struct sqlite3;

namespace SearchText {

// The SQL function the statements search with, sdx_contains(text, needle): 1 when the folded
// needle occurs in the folded text as it stands (no wildcards), 0 otherwise or for NULL text.
inline constexpr char sqlFunction[] = "sdx_contains";
// Makes sdx_contains known to a connection; false when SQLite refuses it.
bool registerSqlFunction(sqlite3 *db);

} // namespace SearchText
