/*
 * Gives SQLite a two-argument substring test that folds the needle once per statement, compares
 * ASCII text in place and folds other text before searching it.
 */
#include "store/SearchFunction.h"

#include "rules/SearchText.h"

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace SearchText {

namespace {

std::string_view textOf(sqlite3_value *value) {
    // The text call must come before the byte count, since it may convert the value to UTF-8 and
    // so change its length.
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    return text ? std::string_view(text, size_t(sqlite3_value_bytes(value))) : std::string_view();
}

void containsFunction(sqlite3_context *context, int, sqlite3_value **values) {
    if (sqlite3_value_type(values[0]) == SQLITE_NULL ||
        sqlite3_value_type(values[1]) == SQLITE_NULL) {
        sqlite3_result_int(context, 0);
        return;
    }
    // The needle is the same for every row of a statement: folded once and kept.
    std::string own;
    const auto *needle = static_cast<const std::string *>(sqlite3_get_auxdata(context, 1));
    if (!needle) {
        foldUtf8(textOf(values[1]), own);
        // SQLite may discard the stored copy at once, even inside this call, so this row goes on
        // with its own string.
        sqlite3_set_auxdata(context, 1, new std::string(own),
                            [](void *data) { delete static_cast<std::string *>(data); });
        needle = &own;
    }
    const std::string_view text = textOf(values[0]);
    // Plain ASCII, as most remarks are, is compared where it stands, letter case aside.
    if (std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; })) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c;
        };
        // Only the text is lowered, as the needle is already folded. Searching an empty text
        // returns its end even for an empty needle, hence the separate test for that match.
        sqlite3_result_int(context,
                           std::search(text.begin(), text.end(), needle->begin(), needle->end(),
                                       [&lower](char a, char b) { return lower(a) == b; }) !=
                                   text.end() ||
                               needle->empty());
        return;
    }
    // Kept per thread so that later rows can reuse its memory.
    thread_local std::string folded;
    foldUtf8(text, folded);
    sqlite3_result_int(context, folded.find(*needle) != std::string::npos);
}

} // namespace

bool registerSqlFunction(sqlite3 *db) {
    return sqlite3_create_function_v2(
               db, sqlFunction, 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
               containsFunction, nullptr, nullptr, nullptr) == SQLITE_OK;
}

} // namespace SearchText
