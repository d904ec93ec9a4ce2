/*
 * Generates a database per entry count, keeps it for later runs and hands out its folder or copies
 * of it. folderWith is the centre: it accepts a kept folder if the layout, the noted content and
 * the entry count agree, and otherwise fills a new one beside it, notes its content and renames it
 * into place. The random generator is seeded with the entry count, so a size gets the same random
 * sequence each time.
 */
#include "BenchDatabase.h"

#include "rules/TimeArithmetic.h"
#include "store/Schema.h"
#include "store/TDM.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>

using namespace Qt::StringLiterals;

Clock benchClock() {
    return [] {
        return QDateTime(QDate(2026, 3, 2), QTime(9, 30));
    };
}

namespace {

// Mondays to Fridays in ascending order, public holidays included: 2 January 2006 (the 1st is a
// Sunday) to 31 December 2025.
QList<QDate> workingDays() {
    QList<QDate> days;
    for (QDate d(2006, 1, 1); d.year() <= 2025; d = d.addDays(1))
        if (d.dayOfWeek() <= 5)
            days << d;
    return days;
}

void fill(const QString &folder, int entries) {
    TDM dm{benchClock()};
    dm.connectTo(folder);
    QRandomGenerator random(entries);

    dm.Kategorien.Open();
    for (int i = 1; i <= 10; ++i) {
        dm.Kategorien.Append();
        dm.Kategorien.FieldByName(u"Bezeichnung"_s)->setAsString(u"Kategorie %1"_s.arg(i));
        dm.Kategorien.FieldByName(u"Aufschlag"_s)->setAsString(i % 3 ? u""_s : u"25,00"_s);
        dm.Kategorien.FieldByName(u"Visible"_s)->setAsBoolean(i != 10);
        dm.Kategorien.Post();
    }

    // Filled through an empty view of Daten, reopened now and then to keep memory flat.
    dm.Daten.SQL = {u"Select * from Daten where ID < 0"_s};
    dm.Daten.AfterOpen = dm.Daten.AfterInsert = dm.Daten.AfterPost = nullptr; // no totals
    const QList<QDate> days = workingDays();
    const QString words = u"Besprechung mit dem Kunden, Auswertung der Messreihe, Fahrt zur "
                          u"Baustelle und Abstimmung der nächsten Schritte im Team. "_s;
    QSqlDatabase db = dm.ADOConnection1.database();
    // Outside a transaction SQLite commits each write by itself, which would make a million rows
    // very slow.
    db.transaction();
    dm.Daten.Open();
    for (int n = 0; n < entries; ++n) {
        // Spreads the entries evenly in date order: with 5,218 days and 10,000 entries, n = 0 and
        // 1 give the first day, n = 2 (10,436 / 10,000 = 1) the second. The product passes 32 bits
        // at a million entries, hence qint64.
        const QDate day = days[qsizetype(qint64(n) * days.size() / entries)];
        const double datum = valueFromDate(day);
        const int startMinute = random.bounded(6 * 60, 23 * 60);
        const double von = startMinute / 1440.0;
        // 15 to 599 minutes after the start, wrapped at midnight in whole minutes before the
        // division: 22:00 (1320) plus 180 is 1500, modulo 1440 is 60, so 01:00.
        const double bis = (startMinute + random.bounded(15, 10 * 60)) % 1440 / 1440.0;
        const double prozent = random.bounded(4) == 0 ? 25 : 0;
        const TDatumsteile teile = Datumsteile(datum);

        dm.Daten.Append();
        dm.Daten.FieldByName(u"Datum"_s)->setAsDateTime(datum);
        dm.Daten.FieldByName(u"Von"_s)->setAsDateTime(von);
        dm.Daten.FieldByName(u"Bis"_s)->setAsDateTime(bis);
        dm.Daten.FieldByName(u"Gesamt"_s)->setAsFloat(MitAufschlag(DauerVonBis(von, bis), prozent));
        dm.Daten.FieldByName(u"Aufschlag"_s)->setAsString(prozent ? u"25,00"_s : u"0,00"_s);
        dm.Daten.FieldByName(u"KW"_s)->setAsInteger(KalenderWoche(datum));
        dm.Daten.FieldByName(u"Tag"_s)->setAsInteger(teile.Tag);
        dm.Daten.FieldByName(u"Monat"_s)->setAsInteger(teile.Monat);
        dm.Daten.FieldByName(u"Jahr"_s)->setAsInteger(teile.Jahr);
        dm.Daten.FieldByName(u"Wochentag"_s)->setAsInteger(teile.Wochentag);
        dm.Daten.FieldByName(u"Kategorie"_s)->setAsInteger(random.bounded(1, 11));
        dm.Daten.FieldByName(u"Bemerkungen"_s)->setAsString(words.left(random.bounded(0, 140)));
        dm.Daten.Post();
        if (n % 10000 == 9999) {
            dm.Daten.Close();
            dm.Daten.Open();
        }
    }
    dm.Daten.Close();
    db.commit();
}

// The tables and indexes of a database file, as SQLite keeps them.
QString layoutOf(const QString &folder) {
    QString layout;
    {
        // The block ends the query and the connection object first: removeDatabase needs a
        // connection that nothing uses any more.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"layout"_s);
        db.setDatabaseName(Schema::databaseFile(folder));
        db.setConnectOptions(u"QSQLITE_OPEN_READONLY"_s);
        QSqlQuery query(db);
        if (db.open() && query.exec(u"SELECT sql FROM sqlite_schema ORDER BY name"_s))
            while (query.next())
                layout += query.value(0).toString() + u'\n';
    }
    QSqlDatabase::removeDatabase(u"layout"_s);
    return layout;
}

// A kept database is used only while its layout is the one the program makes now.
bool hasCurrentLayout(const QString &folder) {
    QTemporaryDir empty;
    // The same year as in folderWith, so both layouts come from the same call.
    Schema::createDatabase(empty.path(), 2025);
    return layoutOf(folder) == layoutOf(empty.path());
}

QString noteFile(const QString &folder) {
    return QDir(folder).filePath(u"inhalt.txt"_s);
}

QString noted(const QString &folder) {
    QFile note(noteFile(folder));
    return note.open(QIODevice::ReadOnly) ? QString::fromUtf8(note.readAll()).trimmed() : QString();
}

} // namespace

// Hashes each cell's type and bytes, tables by name and rows by rowid, as a checksum needs a fixed
// order. Each table must therefore have a rowid. Numbers enter in the machine's byte order, so
// checksums compare only between machines that share it. The result is empty when a read breaks
// off.
QString BenchDatabase::contentOf(const QString &folder) {
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(Schema::databaseFile(folder)).constData(), &db,
                    SQLITE_OPEN_READONLY, nullptr);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    qint64 entries = -1;
    const auto each = [db](const QByteArray &sql, const std::function<void(sqlite3_stmt *)> &row) {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW)
            row(stmt);
        // sqlite3_finalize repeats the error of the last step, so a read that broke off midway
        // gives false.
        return sqlite3_finalize(stmt) == SQLITE_OK;
    };
    QList<QByteArray> tables;
    bool ok = each("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name",
                   [&](sqlite3_stmt *stmt) {
                       // SQLite's text lasts only until the next step; the list holds a copy.
                       tables << reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0));
                   });
    for (const QByteArray &table : std::as_const(tables)) {
        qint64 rows = 0;
        ok = ok && each("SELECT * FROM \"" + table + "\" ORDER BY rowid", [&](sqlite3_stmt *stmt) {
                 ++rows;
                 for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                     // Numbers as their bytes: made into text they would cost more than the
                     // reading.
                     const char type = char(sqlite3_column_type(stmt, c));
                     // The type goes first, so a null and an empty text, both without bytes, still
                     // differ.
                     hash.addData(QByteArrayView(&type, 1));
                     if (type == SQLITE_INTEGER) {
                         const qint64 value = sqlite3_column_int64(stmt, c);
                         hash.addData(QByteArrayView(reinterpret_cast<const char *>(&value), 8));
                     } else if (type == SQLITE_FLOAT) {
                         const double value = sqlite3_column_double(stmt, c);
                         hash.addData(QByteArrayView(reinterpret_cast<const char *>(&value), 8));
                     } else {
                         hash.addData(
                             QByteArrayView(static_cast<const char *>(sqlite3_column_blob(stmt, c)),
                                            sqlite3_column_bytes(stmt, c)));
                     }
                 }
             });
        if (table == "Daten")
            entries = rows;
    }
    sqlite3_close(db);
    return ok ? u"%1 %2"_s.arg(entries).arg(QString::fromLatin1(hash.result().toHex())) : QString();
}

// The folder must exist and hold no database file yet, as QFile::copy neither makes folders nor
// overwrites.
QString BenchDatabase::copyInto(int entries, const QString &folder) {
    QFile::copy(Schema::databaseFile(folderWith(entries)), Schema::databaseFile(folder));
    return folder;
}

// Callers asking for the same size share one copy, so changes made by one are seen by the next.
QString BenchDatabase::workingCopy(int entries) {
    static std::map<int, std::unique_ptr<QTemporaryDir>> copies;
    auto &dir = copies[entries];
    if (!dir) {
        dir = std::make_unique<QTemporaryDir>();
        copyInto(entries, dir->path());
    }
    return dir->path();
}

QString BenchDatabase::keptFolder(int entries) {
    const QString root = qEnvironmentVariable("STUNDIX_BENCH_DATA", u"bench-data"_s);
    return QDir(root).absoluteFilePath(QString::number(entries));
}

QString BenchDatabase::folderWith(int entries) {
    const QString folder = keptFolder(entries);
    if (QFile::exists(Schema::databaseFile(folder))) {
        const QString content = contentOf(folder);
        // A broken-off read and a missing note both give an empty string and would compare equal,
        // so empty content is refused separately. The space after the number keeps 10000 from
        // matching a note that begins with 100000.
        if (hasCurrentLayout(folder) && !content.isEmpty() && content == noted(folder) &&
            content.startsWith(QString::number(entries) + u' '))
            return folder;
        std::fprintf(stderr, "the kept database differs from the one generated\n");
        QDir(folder).removeRecursively();
    }
    std::fprintf(stderr, "generating %d entries in %s\n", entries, qPrintable(folder));
    const QString building = folder + u".building"_s;
    QDir(building).removeRecursively();
    Schema::createDatabase(building, 2025);
    fill(building, entries);
    QFile note(noteFile(building));
    // A note that cannot be written is only reported: this run uses the database, the next finds
    // no matching note and generates again.
    if (!note.open(QIODevice::WriteOnly) || note.write(contentOf(building).toUtf8()) < 0)
        std::fprintf(stderr, "cannot write %s\n", qPrintable(noteFile(building)));
    note.close();
    // The rename comes last, so an interrupted run leaves no half-filled database under the final
    // name.
    QDir().rename(building, folder);
    return folder;
}
