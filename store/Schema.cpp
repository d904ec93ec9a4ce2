/*
 * Creates new database files and keeps the views' indexes complete in existing ones.
 * createDatabase lets fill build the whole file under a temporary name and renames it at the end.
 * createMissingIndexes works on an open database and treats indexes as optional: it logs a failure
 * instead of throwing. Both draw on the same lists of SQL texts, and indexNames derives the names
 * from them, so a new index is added in one place.
 */
#include "store/Schema.h"

#include "store/AccountSchema.h"
#include "store/EDatabaseError.h"
#include "store/SqlStatement.h"
#include "store/StoreLog.h"
#include "store/TConnection.h"
#include "store/TTimeClock.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

// Date-time columns are DOUBLE and memo columns TEXT, so SQLite keeps the stored values
// exactly as written (a NUMERIC column would turn the remark "1e5" into a number).
const char16_t *const statements[] = {
    u"CREATE TABLE Daten ("
    u"ID INTEGER PRIMARY KEY AUTOINCREMENT, Datum DOUBLE, Von DOUBLE, Bis DOUBLE, Gesamt DOUBLE, "
    u"KW INTEGER, Tag INTEGER, Monat INTEGER, Jahr INTEGER, Wochentag INTEGER, "
    u"Aufschlag VARCHAR(6), Kategorie INTEGER, Bemerkungen TEXT)",
    u"CREATE TABLE Kategorien ("
    u"ID INTEGER PRIMARY KEY AUTOINCREMENT, Bezeichnung VARCHAR(255), Aufschlag VARCHAR(50), "
    u"Visible BOOLEAN)",
    u"CREATE TABLE Aufschlaege (WT0 VARCHAR(50), WT1 VARCHAR(50), WT2 VARCHAR(50), "
    u"WT3 VARCHAR(50), WT4 VARCHAR(50), WT5 VARCHAR(50), WT6 VARCHAR(50))",
    u"CREATE TABLE Datentabelle (Feld1 VARCHAR(50), Feld2 VARCHAR(50), Feld3 VARCHAR(50), "
    u"Feld4 VARCHAR(50), Feld5 VARCHAR(50), Feld6 VARCHAR(50), Width1 INTEGER, Width2 INTEGER, "
    u"Width3 INTEGER, Width4 INTEGER, Width5 INTEGER, Width6 INTEGER)",
    u"CREATE TABLE AbrechnTabelle (Feld1 VARCHAR(50), Feld2 VARCHAR(50), Width1 INTEGER, "
    u"Width2 INTEGER)",
    u"CREATE TABLE Ansicht (DeckAnzeige INTEGER, DeckMonat INTEGER, DeckJahr VARCHAR(50), "
    u"DeckKat INTEGER, AbrechAnzeige INTEGER, AbrechJahr VARCHAR(50), AbrechKat INTEGER)",
    u"INSERT INTO Aufschlaege VALUES ('0,00', '0,00', '0,00', '0,00', '0,00', '0,00', '0,00')",
    u"INSERT INTO Datentabelle VALUES ('0', '1', '2', '3', '4', '5', "
    u"100, 100, 100, 100, 117, 100)",
    u"INSERT INTO AbrechnTabelle VALUES ('0', '1', 514, 105)",
};

// Each view's statement is answered from one index holding every column it reads; the
// period views' indexes also hold their rows in the order shown (date, start, ID), so the
// database never sorts them, and no index offers that order without the conditions. None of
// them holds data of its own: the daily copies leave them out and the program makes them anew.
const char16_t *const indexes[] = {
    u"CREATE INDEX IF NOT EXISTS Daten_JahrMonat ON Daten (Jahr, Monat, Kategorie, Datum, Von, ID, "
    u"Gesamt)",
    u"CREATE INDEX IF NOT EXISTS Daten_JahrMonatDatum ON Daten (Jahr, Monat, Datum, Von, ID, "
    u"Gesamt)",
    u"CREATE INDEX IF NOT EXISTS Daten_JahrDatum ON Daten (Jahr, Datum, Von, ID, Gesamt)",
    u"CREATE INDEX IF NOT EXISTS Daten_JahrKW ON Daten (Jahr, KW, Kategorie, Gesamt)",
    u"CREATE INDEX IF NOT EXISTS Daten_Datum ON Daten (Datum, Von, ID, Gesamt)",
    u"CREATE INDEX IF NOT EXISTS Daten_Kategorie ON Daten (Kategorie, Datum, Von, ID, Gesamt)",
    u"CREATE INDEX IF NOT EXISTS Daten_KategorieJahr ON Daten (Kategorie, Jahr, Datum, Von, ID, "
    u"Gesamt)",
    u"CREATE INDEX IF NOT EXISTS Daten_JahrSumme ON Daten (Jahr, Gesamt)",
    // Lets the total of all entries be read in ID order without the whole rows.
    u"CREATE INDEX IF NOT EXISTS Daten_Summe ON Daten (ID, Gesamt)",
};

const QString failure = u"Die Datenbank kann nicht angelegt werden: "_s;

void fill(const QString &path, int year) {
    // A name of its own for each call, because addDatabase replaces a connection that already has
    // the name.
    const QString connectionName = u"stundix-newdb-"_s + QUuid::createUuid().toString();
    {
        // The handle lives in this block because removeDatabase must run after the last
        // QSqlDatabase and query using the connection are gone.
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, connectionName);
        db.setDatabaseName(path);
        if (!db.open())
            throw EDatabaseError(failure + TConnection::errorText(db.lastError()));
        {
            // Tables, first rows and indexes are committed together. The inner block ends the
            // transaction and the statement before the connection is closed.
            SqlTransaction transaction(db, failure);
            SqlStatement query(db, failure);
            for (const char16_t *sql : statements)
                query.exec(QString::fromUtf16(sql));
            for (const char16_t *sql : indexes)
                query.exec(QString::fromUtf16(sql));
            for (const QString &sql : AccountSchema::statements())
                query.exec(sql);
            query.exec(TTimeClock::createStatement());
            const QString yearText = QString::number(year);
            // This row is not in the list of statements because it depends on the year, which goes
            // into both DeckJahr and AbrechJahr.
            query.exec(u"INSERT INTO Ansicht VALUES (1, 0, ?, 0, 0, ?, 0)"_s, {yearText, yearText});
            transaction.commit();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

} // namespace

QStringList Schema::indexNames() {
    // Takes the word between EXISTS and ON, as Daten_JahrKW from "CREATE INDEX IF NOT EXISTS
    // Daten_JahrKW ON Daten". An index statement written in another form would give an empty name.
    static const QRegularExpression name(uR"(EXISTS (\S+) ON)"_s);
    QStringList names;
    for (const char16_t *sql : indexes)
        names << name.match(QString::fromUtf16(sql)).captured(1);
    return names;
}

void Schema::createMissingIndexes(const QSqlDatabase &db) {
    QSqlQuery query(db);
    // SQLite keeps the text of CREATE TABLE as it was given, so the table is recognised by
    // comparing texts. The statement for Daten must therefore stay first in the list and unchanged
    // to the last blank; otherwise files made earlier count as foreign and get no indexes.
    if (!query.exec(u"SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'Daten'"_s) ||
        !query.next() || query.value(0).toString() != QString::fromUtf16(statements[0])) {
        qCDebug(lcStore) << "not this program's table of entries; its indexes stay as they are";
        return;
    }
    query.finish();
    QStringList missing = indexNames();
    // Indexes are compared by name alone. One whose columns change needs a new name, or existing
    // files keep the old form. If this query fails, the full list stays missing, which does no
    // harm as the statements skip what exists.
    if (query.exec(u"SELECT name FROM sqlite_schema WHERE type = 'index'"_s))
        while (query.next())
            missing.removeAll(query.value(0).toString());
    if (missing.isEmpty())
        return;
    qCInfo(lcStore) << "making the missing indexes" << missing;
    // Runs the whole list, not just the missing ones; IF NOT EXISTS passes over those already
    // there.
    for (const char16_t *sql : indexes)
        if (!query.exec(QString::fromUtf16(sql))) {
            qCInfo(lcStore).noquote() << "indexes not made, the views read without them:"
                                      << TConnection::errorText(query.lastError());
            // Stops at the first failure without undoing the indexes made before it. Since they
            // hold no data of their own, the caller need not be told.
            return;
        }
    qCInfo(lcStore) << "indexes made";
}

QString Schema::databaseFile(const QString &folder) {
    return QDir(folder).filePath(QString::fromUtf16(fileName));
}

void Schema::createDatabase(const QString &folder, int year) {
    const QString target = databaseFile(folder);
    // Checked before the folder is made or anything is written, so a refusal changes nothing.
    if (QFile::exists(target))
        throw EDatabaseError(
            u"Die Datei '%1' gibt es schon; sie wird nicht überschrieben."_s.arg(target));
    if (!QDir().mkpath(folder))
        throw EDatabaseError(u"Der Ordner '%1' kann nicht angelegt werden."_s.arg(folder));

    // Built under a temporary name and renamed when complete, so no half-made file remains.
    const QString temporary = target + u"."_s + QUuid::createUuid().toString(QUuid::Id128);
    try {
        // The temporary file lies beside the target, which keeps the later rename within one
        // folder. An error while filling is passed on after cleaning up.
        fill(temporary, year);
    } catch (...) {
        QFile::remove(temporary);
        // SQLite's rollback journal carries the database's name plus this suffix and may be left
        // behind when filling breaks off.
        QFile::remove(temporary + u"-journal"_s);
        throw;
    }
    // QFile::rename refuses an existing target, so a database that appeared there since the first
    // check is not overwritten; the temporary file is removed and the call fails.
    if (!QFile::rename(temporary, target)) {
        QFile::remove(temporary);
        throw EDatabaseError(u"Die Datei '%1' kann nicht angelegt werden."_s.arg(target));
    }
    qCDebug(lcStore) << "database created:" << target;
}
