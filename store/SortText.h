#pragma once

struct sqlite3;

// The order of names in a German list, as a word list or a telephone book has it: letter case
// does not count, "Ärzte" stands beside "Arzt" (before "B" and long before "Z"), "ß" beside "ss".
namespace SortText {

// The collation the statements sort names with: ORDER BY … COLLATE sdx_deutsch.
inline constexpr char sqlCollation[] = "sdx_deutsch";
// Makes sdx_deutsch known to a connection; false when SQLite refuses it.
bool registerSqlCollation(sqlite3 *db);

} // namespace SortText
