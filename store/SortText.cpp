#include "store/SortText.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <sqlite3.h>

namespace SortText {

namespace {

QCollator germanCollator() {
    QCollator collator(QLocale(QLocale::German, QLocale::Germany));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

// SQLite hands the texts over as UTF-8 without a terminating zero.
int collate(void *collator, int aLength, const void *a, int bLength, const void *b) {
    return static_cast<const QCollator *>(collator)->compare(
        QString::fromUtf8(static_cast<const char *>(a), aLength),
        QString::fromUtf8(static_cast<const char *>(b), bLength));
}

} // namespace

bool registerSqlCollation(sqlite3 *db) {
    // One collator per connection, kept as long as the connection knows the collation.
    auto *collator = new QCollator(germanCollator());
    return sqlite3_create_collation_v2(
               db, sqlCollation, SQLITE_UTF8, collator, collate,
               [](void *owned) { delete static_cast<QCollator *>(owned); }) == SQLITE_OK;
}

} // namespace SortText
