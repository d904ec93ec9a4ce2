/*
 * Checks that AccountSchema::addMissingTables brings database files of different ages up to the
 * account tables without changing what they already hold. One test starts from a copied old file,
 * the others from a TempDatabase that is used as it is or loses columns first. contents() turns
 * the original tables into text, so that snapshots from before and after the call can be compared,
 * and a counter in BeforeWrite shows whether a call wrote at all. Each test opens its own file, so
 * none depends on another. Within a test the order matters: older state first, then opening, then
 * the call.
 */
#include "../TempDatabase.h"
#include "store/AccountSchema.h"
#include "store/AccountStore.h"
#include "store/Schema.h"
#include "store/TBackup.h"
#include "store/TConnection.h"

#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// sqlite_sequence is SQLite's own table of AUTOINCREMENT counters. With it in the list, a moved
// counter shows up as a difference too.
const QStringList originalTables{u"Daten"_s,          u"Kategorien"_s,     u"Aufschlaege"_s,
                                 u"Datentabelle"_s,   u"AbrechnTabelle"_s, u"Ansicht"_s,
                                 u"sqlite_sequence"_s};

// Every row of every original table and the layout of each, as text.
QStringList contents(const QSqlDatabase &db) {
    QStringList lines;
    QSqlQuery query(db);
    // Filtering by tbl_name instead of name also takes in the indexes of the original tables,
    // which have names of their own. Sorting by name keeps the order of creation out of the
    // comparison.
    query.exec(u"SELECT type, name, sql, tbl_name FROM sqlite_master ORDER BY name"_s);
    while (query.next())
        if (originalTables.contains(query.value(3).toString()))
            lines << query.value(0).toString() + u' ' + query.value(1).toString() + u' ' +
                         query.value(2).toString();
    for (const QString &table : originalTables) {
        query.exec(u"SELECT * FROM "_s + table);
        while (query.next()) {
            QStringList values;
            // Values are compared as text, in which NULL reads as an empty string.
            for (int i = 0; i < query.record().count(); ++i)
                values << query.value(i).toString();
            lines << table + u": "_s + values.join(u'|');
        }
    }
    return lines;
}

// Looks through all of sqlite_master, so an index or view of that name would count as well. A
// failed query gives false, just like a missing table.
bool hasTable(const QSqlDatabase &db, const QString &table) {
    QSqlQuery query(db);
    query.prepare(u"SELECT 1 FROM sqlite_master WHERE name = ?"_s);
    query.addBindValue(table);
    return query.exec() && query.next();
}

} // namespace

class TestAccountSchema : public QObject {
    Q_OBJECT

private slots:
    void olderDatabaseIsTakenOver();
    void newDatabaseNeedsNothing();
    void accountWithoutWageGetsTheColumn();
    void accountWithoutLawSettingsChecksTheLaw();
};

// The file was made by stundix-newdb before the account existed, with two entries (one across
// midnight), two categories and a changed Sunday surcharge.
void TestAccountSchema::olderDatabaseIsTakenOver() {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"sdx.mdb"_s);
    QVERIFY(QFile::copy(QStringLiteral(OLD_DATABASE), file));
    // QFile::copy takes over the permissions of the source, which may be read-only, while the test
    // has to write to its copy.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);

    TConnection connection;
    connection.Open(file);
    const QStringList before = contents(connection.database());
    QCOMPARE(before.filter(u"Daten: "_s).size(), 2);
    QVERIFY(!hasTable(connection.database(), u"Sollzeiten"_s));

    // Has to be installed before addMissingTables, or the copy could already hold the new tables.
    // The fixed clock keeps the test independent of the day it runs on, and the pointer is kept
    // for wait() further down.
    const std::shared_ptr<TBackup> backup = TBackup::install(
        connection, [](const QString &text) { QFAIL(qPrintable(text)); },
        [] { return QDateTime(QDate(2026, 12, 21), QTime(8, 0)); });
    AccountSchema::addMissingTables(connection);

    QCOMPARE(contents(connection.database()), before);
    QSqlQuery query(connection.database());
    QVERIFY(query.exec(u"SELECT Beginn, Anfangssaldo, Bundesland, FeiertagAufschlag, "
                       u"Urlaubstage FROM Arbeitszeitkonto"_s));
    QVERIFY(query.next());
    QVERIFY(query.isNull(0));
    QCOMPARE(query.value(1).toDouble(), 0.0);
    QCOMPARE(query.value(2).toString(), QString());
    QCOMPARE(query.value(3).toString(), u"0,00"_s);
    QCOMPARE(query.value(4).toInt(), 30);
    // The settings are a single row, so a second one would be an error.
    QVERIFY(!query.next());
    QVERIFY(query.exec(u"SELECT Grundlohn FROM Arbeitszeitkonto"_s) && query.next());
    // NULL means that no wage was entered, which is different from a wage of 0.
    QVERIFY(query.isNull(0));
    QVERIFY(query.exec(u"SELECT ArbZGPruefen, RuhezeitVerkuerzt FROM Arbeitszeitkonto"_s) &&
            query.next());
    QVERIFY(query.isNull(0));
    QCOMPARE(query.value(1).toInt(), 0);
    QVERIFY(query.exec(u"SELECT GueltigAb, WT0, WT1, WT5, WT6 FROM Sollzeiten"_s));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toDouble(), 0.0);
    QCOMPARE(query.value(1).toDouble(), 0.0);
    // Target times are fractions of a day: 8 hours are 8 / 24 = 0.333.
    QCOMPARE(query.value(2).toDouble(), 8.0 / 24);
    QCOMPARE(query.value(3).toDouble(), 8.0 / 24);
    QCOMPARE(query.value(4).toDouble(), 0.0);
    QVERIFY(query.exec(u"SELECT count(*) FROM Abwesenheiten"_s) && query.next());
    QCOMPARE(query.value(0).toInt(), 0);

    // The daily copy was made first and is the file as it was.
    backup->wait(); // written in the background
    const QStringList copies = TBackup::copiesIn(TBackup::folderOf(file));
    QCOMPARE(copies.size(), 1);
    {
        TConnection copy;
        copy.Open(copies.constFirst());
        // The missing account table proves that the copy dates from before the change.
        QVERIFY(!hasTable(copy.database(), u"Arbeitszeitkonto"_s));
        // The copy leaves out the views' indexes; restoring it makes them anew.
        Schema::createMissingIndexes(copy.database());
        // contents() lists indexes along with their tables, so this comparison only works once
        // they have been made again.
        QCOMPARE(contents(copy.database()), before);
    }

    // A second start finds the tables and changes nothing.
    int writes = 0;
    // Set after the first call, so that only the second one is counted.
    connection.BeforeWrite = [&writes] {
        ++writes;
    };
    AccountSchema::addMissingTables(connection);
    QCOMPARE(writes, 0);
}

// A newly made file already has the three account tables, so the call must not announce a single
// write.
void TestAccountSchema::newDatabaseNeedsNothing() {
    TempDatabase db;
    TConnection connection;
    connection.Open(db.file());
    for (const QString &table : {u"Arbeitszeitkonto"_s, u"Sollzeiten"_s, u"Abwesenheiten"_s})
        QVERIFY2(hasTable(connection.database(), table), qPrintable(table));
    int writes = 0;
    connection.BeforeWrite = [&writes] {
        ++writes;
    };
    AccountSchema::addMissingTables(connection);
    QCOMPARE(writes, 0);
}

// A file whose account was kept before the basic wage existed keeps its settings and gets the
// column empty.
void TestAccountSchema::accountWithoutWageGetsTheColumn() {
    TempDatabase db;
    // Dropping the column from a current file makes the older layout, and has to happen before the
    // call under test.
    QVERIFY(db.exec(u"ALTER TABLE Arbeitszeitkonto DROP COLUMN Grundlohn"_s));
    // Both values differ from those a new account gets (no state, 30 days), so a row made anew
    // instead of kept would be noticed.
    QVERIFY(db.exec(u"UPDATE Arbeitszeitkonto SET Bundesland = 'HB', Urlaubstage = 27"_s));
    QVERIFY(db.exec(u"INSERT INTO Abwesenheiten (Beginn, Ende, Art) VALUES (46000, 46001, 1)"_s));
    TConnection connection;
    connection.Open(db.file());
    int writes = 0;
    connection.BeforeWrite = [&writes] {
        ++writes;
    };
    AccountSchema::addMissingTables(connection);
    QCOMPARE(writes, 1);
    QSqlQuery query(connection.database());
    QVERIFY(query.exec(u"SELECT Bundesland, Urlaubstage, Grundlohn FROM Arbeitszeitkonto"_s));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), u"HB"_s);
    QCOMPARE(query.value(1).toInt(), 27);
    QVERIFY(query.isNull(2));
    QVERIFY(query.exec(u"SELECT count(*) FROM Abwesenheiten"_s) && query.next());
    QCOMPARE(query.value(0).toInt(), 1);
    // The column exists by now, so the count stays at 1.
    AccountSchema::addMissingTables(connection);
    QCOMPARE(writes, 1);
}

// A file whose account was kept before the law settings existed gets them empty: the law is
// checked, with the rest of 11 hours, until the user chooses otherwise.
void TestAccountSchema::accountWithoutLawSettingsChecksTheLaw() {
    TempDatabase db;
    QVERIFY(db.exec(u"ALTER TABLE Arbeitszeitkonto DROP COLUMN ArbZGPruefen"_s));
    QVERIFY(db.exec(u"ALTER TABLE Arbeitszeitkonto DROP COLUMN RuhezeitVerkuerzt"_s));
    QVERIFY(db.exec(u"UPDATE Arbeitszeitkonto SET Beginn = 46000, Bundesland = 'SH'"_s));
    TConnection connection;
    connection.Open(db.file());
    AccountSchema::addMissingTables(connection);
    AccountSettings settings = AccountStore::read(connection);
    QCOMPARE(settings.state, u"SH"_s);
    // lawCheck is an optional, so this asks whether a choice is stored, not whether it is "no".
    // Without a choice checksLaw() decides by the first day: true with one, false once it is
    // cleared below.
    QVERIFY(!settings.lawCheck);
    QVERIFY(settings.checksLaw());
    QVERIFY(!settings.shortRest);
    settings.firstDay = QDate();
    QVERIFY(!settings.checksLaw());

    settings.lawCheck = true;
    settings.shortRest = true;
    // Handed over with the first day still cleared. Comparing with std::optional(true) afterwards
    // tells a stored "yes" from no choice.
    AccountStore::writeSettings(connection, settings);
    settings = AccountStore::read(connection);
    QCOMPARE(settings.lawCheck, std::optional(true));
    QVERIFY(settings.checksLaw());
    QVERIFY(settings.shortRest);
}

QTEST_GUILESS_MAIN(TestAccountSchema)
#include "tst_accountschema.moc"
