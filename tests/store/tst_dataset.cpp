/*
 * Runs Qt Test cases against the datasets of TDM, mostly on a fresh TempDatabase per test, to pin
 * how rows are opened, walked, edited, filtered and shown. The usual path is to prepare the file
 * through the TempDatabase connection, point a TDM at its folder with connectTo, open a dataset,
 * act on it, and then check both the dataset and the stored rows. That separate connection also
 * plays the other program that changes data behind an open dataset. Refusal tests compare file
 * checksums or dataset state before and after, so an error must also leave things as they were.
 */
#include "../FixedClock.h"
#include "../TempDatabase.h"
#include "rules/EConvertError.h"
#include "rules/TimeArithmetic.h"
#include "store/EDatabaseError.h"
#include "store/TDM.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSignalSpy>
#include <QTest>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

// Hashes the whole content, so two equal results mean that not a byte changed between them.
// Callers close their own connections first, so that writes made on closing are covered too.
QByteArray checksum(const QString &path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Turns a thrown EDatabaseError into its message. An empty result means nothing was thrown, which
// fails the callers' checks for an expected text. Other exception types pass through and fail the
// test.
QString errorOf(const std::function<void()> &operation) {
    try {
        operation();
    } catch (const EDatabaseError &error) {
        return error.message();
    }
    return QString();
}

// Three categories: 1 "Büro" active, 2 "Alt" inactive, 3 "Neu" with an empty flag.
void addCategories(TempDatabase &db) {
    db.exec(u"INSERT INTO Kategorien (Bezeichnung, Aufschlag, Visible) VALUES "
            u"('Büro', '10,00', 1), ('Alt', '', 0), ('Neu', NULL, NULL)"_s);
}

// Collects the rows through the cursor itself, so a filter that is switched on shapes the result.
// The call moves the cursor: afterwards the dataset stands at its end with Eof() true.
QStringList names(TDataSet &dataSet) {
    QStringList result;
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next())
        result << dataSet.FieldByName(u"Bezeichnung"_s)->AsString();
    return result;
}

} // namespace

// Holds no members, so the tests share nothing and can run singly or in any order. Qt Test pairs a
// slot with the one of the same name plus _data and runs it once per row that slot adds; renaming
// one of a pair breaks the link.
class TestDataSet : public QObject {
    Q_OBJECT

private slots:
    void driverUsesTheLinkedSqlite();
    void connectionRefusesBadFiles_data();
    void connectionRefusesBadFiles();
    void damagedFileIsReportedAndLeftAlone();
    void openRefusesMismatchedColumns_data();
    void openRefusesMismatchedColumns();
    void refusedStatementLeavesDataSetClosed();

    void appendPostAndReadBack();
    void textIsCutToTheColumnSize();
    void failedConversionsKeepTheRow();
    void cursorMovesAndEndTests();

    void editConflictsWithAnotherProgram_data();
    void editConflictsWithAnotherProgram();
    void secondConnectionSeesCommittedRows();

    void eventsFireInsideTheirOperations();
    void filterOnCategories_data();
    void filterOnCategories();
    void filterRefusesOtherExpressions_data();
    void filterRefusesOtherExpressions();

    void parametersAreBoundNeverSpliced_data();
    void parametersAreBoundNeverSpliced();
    void dayRangeThroughParameters();

    void rowsAreReadWhenLookedAt();
    void unreadableRowsShowEmptyInViews();
    void emptySingleRowTable();
    void suspendedControlsHoldBackSignals();
    void modelShowsRowsWithoutCopying();
};

// Qt's driver and the program's direct calls reach one SQLite library, and a different one
// would be refused with its versions named.
void TestDataSet::driverUsesTheLinkedSqlite() {
    TempDatabase db;
    TConnection connection;
    connection.Open(db.file());
    QVERIFY(connection.Connected());
    // This query goes through Qt's driver, while sqlite3_libversion() below is called directly;
    // equal answers show that both reach the same library.
    QSqlQuery query(connection.database());
    QVERIFY(query.exec(u"SELECT sqlite_version(), sqlite_source_id()"_s) && query.next());
    QCOMPARE(query.value(0).toString(), QString::fromLatin1(sqlite3_libversion()));
    QCOMPARE(TConnection::sqliteLibraryMismatch(query.value(1).toString()), QString());
    // Handing the driver's handle to a direct library call is valid only when both use one
    // library, so this check follows the comparison of the source ids.
    QCOMPARE(QString::fromUtf8(sqlite3_db_filename(connection.handle(), "main")),
             QFileInfo(db.file()).absoluteFilePath());

    // A made-up source id stands for a foreign library. The function only compares text, so no
    // second library is needed to reach the refusal.
    const QString other = TConnection::sqliteLibraryMismatch(u"2020-01-01 00:00:00 abc"_s);
    QVERIFY2(other.startsWith(u"Der SQLite-Treiber von Qt verwendet eine andere "
                              "SQLite-Bibliothek (2020-01-01 00:00:00 abc) als das Programm ("_s +
                              QString::fromLatin1(sqlite3_libversion())),
             qPrintable(other));
}

void TestDataSet::connectionRefusesBadFiles_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("message");

    QTest::newRow("missing") << QByteArray() << false << u"wurde nicht gefunden"_s;
    QTest::newRow("text file") << QByteArray("Zeiten 2006\n08:00-16:00\n") << true
                               << u"keine Datenbank"_s;
    QTest::newRow("random bytes") << QByteArray(4096, '\x5a') << true << u"keine Datenbank"_s;
    // The explicit length of 20 is needed because the text starts with a zero byte, which would
    // otherwise end it at once. The padding brings the content to 20 + 2028 = 2048 bytes.
    QTest::newRow("jet header") << QByteArray("\x00\x01\x00\x00Standard Jet DB\x00", 20) +
                                       QByteArray(2028, '\0')
                                << true << u"keine Datenbank"_s;
}

void TestDataSet::connectionRefusesBadFiles() {
    QFETCH(QByteArray, content);
    QFETCH(bool, exists);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString file = Schema::databaseFile(dir.path());
    if (exists) {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    // A missing file has no content to compare. For that row the later existence check matters
    // instead: a failed Open must not leave a newly created file behind.
    const QByteArray before = exists ? checksum(file) : QByteArray();

    TConnection connection;
    const QString error = errorOf([&] { connection.Open(file); });
    QVERIFY2(error.contains(message), qPrintable(error));
    QVERIFY(!connection.Connected());
    QCOMPARE(QFile::exists(file), exists);
    if (exists)
        QCOMPARE(checksum(file), before);
}

// Cuts a valid database in half, so its start still looks right while later pages are gone. This
// differs from the bad files above, which are no databases from the first byte.
void TestDataSet::damagedFileIsReportedAndLeftAlone() {
    TempDatabase db;
    QSqlDatabase setup = db.database();
    // One transaction around the 3000 inserts avoids a separate commit, and its disk write, for
    // each row.
    setup.transaction();
    for (int i = 0; i < 3000; ++i)
        db.exec(u"INSERT INTO Daten (Gesamt, Bemerkungen) VALUES (0.25, ?)"_s,
                {QString(200, u'x')});
    setup.commit();
    // Must come before the resize, or the open connection could still hold or write pages of the
    // part that is cut off.
    setup.close();
    QFile file(db.file());
    QVERIFY(file.resize(file.size() / 2));
    const QByteArray before = checksum(db.file());

    TDM dm{fixedClock()};
    // The damage may show up at any of the three steps, so all of them run inside one guarded call
    // and the test does not depend on which one throws.
    const QString error = errorOf([&] {
        dm.connectTo(db.folder());
        dm.Kategorien.Open();
        dm.Daten.Open();
    });
    QVERIFY2(error.contains(u"beschädigt"_s), qPrintable(error));
    QVERIFY(!dm.Daten.Active());
    // The connection is closed before the second checksum, so a write made while closing would be
    // noticed as well.
    dm.ADOConnection1.Close();
    QCOMPARE(checksum(db.file()), before);
}

void TestDataSet::openRefusesMismatchedColumns_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("columns");
    QTest::addColumn<QString>("message");

    QTest::newRow("missing column")
        << u"Kategorien"_s << u"ID INTEGER PRIMARY KEY, Bezeichnung VARCHAR(255), Visible BOOLEAN"_s
        << u"Kategorien: Feld 'Aufschlag' nicht gefunden"_s;
    // Only the type of Visible differs here; all the names are present, so a check by name alone
    // would let this table pass.
    QTest::newRow("other type")
        << u"Kategorien"_s
        << u"ID INTEGER PRIMARY KEY, Bezeichnung VARCHAR(255), Aufschlag VARCHAR(50), "
           u"Visible VARCHAR(5)"_s
        << u"Typ für Feld 'Visible' stimmt nicht überein"_s;
    // A text column must have exactly the expected size: 100 is refused where 255 is expected,
    // although shorter values would fit.
    QTest::newRow("other text size")
        << u"Kategorien"_s
        << u"ID INTEGER PRIMARY KEY, Bezeichnung VARCHAR(100), Aufschlag VARCHAR(50), "
           u"Visible BOOLEAN"_s
        << u"Größe für Feld 'Bezeichnung' stimmt nicht überein. Erwartet: 255, tatsächlich: 100"_s;
    // TEXT without a length is reported as a wrong type, not as a wrong size, unlike the
    // VARCHAR(100) case above.
    QTest::newRow("text without size")
        << u"Ansicht"_s
        << u"DeckAnzeige INTEGER, DeckMonat INTEGER, DeckJahr TEXT, DeckKat INTEGER, "
           u"AbrechAnzeige INTEGER, AbrechJahr VARCHAR(50), AbrechKat INTEGER"_s
        << u"Typ für Feld 'DeckJahr' stimmt nicht überein"_s;
    QTest::newRow("date as text")
        << u"Daten"_s
        << u"ID INTEGER PRIMARY KEY, Datum VARCHAR(10), Von DOUBLE, Bis DOUBLE, Gesamt DOUBLE, "
           u"KW INTEGER, Tag INTEGER, Monat INTEGER, Jahr INTEGER, Wochentag INTEGER, "
           u"Aufschlag VARCHAR(6), Kategorie INTEGER, Bemerkungen TEXT"_s
        << u"Daten: Typ für Feld 'Datum' stimmt nicht überein"_s;
    // The empty column list tells the test to drop the table without creating it again.
    QTest::newRow("missing table")
        << u"Kategorien"_s << QString() << u"Die Tabelle 'Kategorien' fehlt"_s;
}

void TestDataSet::openRefusesMismatchedColumns() {
    QFETCH(QString, table);
    QFETCH(QString, columns);
    QFETCH(QString, message);
    TempDatabase db;
    QVERIFY(db.exec(u"DROP TABLE "_s + table));
    if (!columns.isEmpty())
        QVERIFY(db.exec(u"CREATE TABLE %1 (%2)"_s.arg(table, columns)));
    // Closes the preparing connection so the file is complete on disk before its checksum is
    // taken.
    db.database().close();
    const QByteArray before = checksum(db.file());

    TDM dm{fixedClock()};
    dm.connectTo(db.folder());
    // The cast makes TDataSet * the common type of the branches, to which the other two pointers
    // convert. A table name other than the two tested here selects Ansicht.
    TDataSet *dataSet = table == u"Daten"_s        ? static_cast<TDataSet *>(&dm.Daten)
                        : table == u"Kategorien"_s ? &dm.Kategorien
                                                   : &dm.Ansicht;
    // connectTo stays outside the guarded call: connecting must succeed, and the columns are only
    // checked when the single dataset opens.
    const QString error = errorOf([&] { dataSet->Open(); });
    QVERIFY2(error.contains(message), qPrintable(error));
    QVERIFY(!dataSet->Active());
    dm.ADOConnection1.Close();
    QCOMPARE(checksum(db.file()), before);
}

void TestDataSet::refusedStatementLeavesDataSetClosed() {
    TempDatabase db;
    TDM dm{fixedClock()};
    dm.connectTo(db.folder());
    // The condition ends after the equals sign, so the statement is incomplete and the database
    // rejects it. The dataset must then report zero records rather than a half-open state.
    dm.Daten.SQL = {u"Select * from Daten"_s, u"Where Monat="_s};
    const QString error = errorOf([&] { dm.Daten.Open(); });
    QVERIFY2(error.startsWith(u"Daten: Die Datenbank hat die Anweisung abgelehnt."_s),
             qPrintable(error));
    QVERIFY(!dm.Daten.Active());
    QCOMPARE(dm.Daten.RecordCount(), 0);
}

void TestDataSet::appendPostAndReadBack() {
    TempDatabase db;
    // Both kinds of quotes, a semicolon, a comment mark, a line break and umlauts have to come
    // back unchanged, which holds only if the text is passed as a value and not built into a
    // statement.
    const QString remarks = u"Kunde \"O'Neil\"; DROP TABLE Daten; --\nzweite Zeile ÄÖÜß"_s;
    const double datum = valueFromDate(QDate(2026, 12, 20));
    {
        // The inner block destroys this TDM before a second one reads, so the values below come
        // from the file and not from memory.
        TDM dm{fixedClock()};
        dm.connectTo(db.folder());
        dm.Kategorien.Open();
        dm.Daten.Open();
        dm.Daten.Append();
        dm.Daten.FieldByName(u"Datum"_s)->setAsDateTime(datum);
        // Times are fractions of a day: 22.0 / 24 is shown as 22:00. The end, 6.0 / 24, is smaller
        // than the start, and the dataset stores such a pair without objection.
        dm.Daten.FieldByName(u"Von"_s)->setAsDateTime(22.0 / 24);
        dm.Daten.FieldByName(u"Bis"_s)->setAsDateTime(6.0 / 24);
        dm.Daten.FieldByName(u"Gesamt"_s)->setAsFloat(1.0 / 3);
        dm.Daten.FieldByName(u"Aufschlag"_s)->setAsString(u"12,50"_s);
        dm.Daten.FieldByName(u"KW"_s)->setAsInteger(51);
        dm.Daten.FieldByName(u"Bemerkungen"_s)->setAsString(remarks);
        dm.Daten.Post();
        QCOMPARE(dm.Daten.state(), TDataSet::State::Browse);
        // The key was never set here; after Post the row already carries the one the database
        // assigned, without being opened again.
        QCOMPARE(dm.Daten.FieldByName(u"ID"_s)->AsInteger(), 1);
    }
    TDM dm{fixedClock()};
    dm.connectTo(db.folder());
    dm.Daten.Open();
    QCOMPARE(dm.Daten.RecordCount(), 1);
    // QCOMPARE compares doubles with a small relative tolerance, so these lines do not prove
    // equality to the last bit.
    QCOMPARE(dm.Daten.FieldByName(u"Datum"_s)->AsDateTime(), datum);
    QCOMPARE(dm.Daten.FieldByName(u"Von"_s)->AsDateTime(), 22.0 / 24);
    QCOMPARE(dm.Daten.FieldByName(u"Gesamt"_s)->AsFloat(), 1.0 / 3);
    QCOMPARE(dm.Daten.FieldByName(u"Datum"_s)->DisplayText(), u"20.12.2026"_s);
    QCOMPARE(dm.Daten.FieldByName(u"Von"_s)->DisplayText(), u"22:00"_s);
    QCOMPARE(dm.Daten.FieldByName(u"Aufschlag"_s)->AsString(), u"12,50"_s);
    QCOMPARE(dm.Daten.FieldByName(u"KW"_s)->AsInteger(), 51);
    QCOMPARE(dm.Daten.FieldByName(u"Bemerkungen"_s)->AsString(), remarks);
    QVERIFY(dm.Daten.FieldByName(u"Kategorie"_s)->IsNull());
    // Even a date without a time must be stored as a real number, not as an integer or text.
    QCOMPARE(db.value(u"SELECT typeof(Datum) FROM Daten"_s).toString(), u"real"_s);
}

void TestDataSet::textIsCutToTheColumnSize() {
    TempDatabase db;
    TDM dm{fixedClock()};
    dm.connectTo(db.folder());
    dm.Daten.Open();
    dm.Daten.Append();
    // The column holds 6 characters, so the 8 of "1234,567" become "1234,5". The cut happens on
    // assignment, before Post, so the screen and the file show the same text.
    dm.Daten.FieldByName(u"Aufschlag"_s)->setAsString(u"1234,567"_s);
    QCOMPARE(dm.Daten.FieldByName(u"Aufschlag"_s)->AsString(), u"1234,5"_s);
    dm.Daten.Post();
    QCOMPARE(db.value(u"SELECT Aufschlag FROM Daten"_s).toString(), u"1234,5"_s);
}

void TestDataSet::failedConversionsKeepTheRow() {
    TempDatabase db;
    TDM dm{fixedClock()};
    dm.connectTo(db.folder());
    dm.Daten.Open();
    dm.Daten.Append();
    // This value is the witness: it must still be there after both failed conversions.
    dm.Daten.FieldByName(u"KW"_s)->setAsInteger(7);
    try {
        dm.Daten.FieldByName(u"Jahr"_s)->setAsString(u"20x6"_s);
        QFAIL("accepted 20x6 as a year");
    } catch (const EConvertError &error) {
        QCOMPARE(error.message(), u"'20x6' ist kein gültiger Integerwert"_s);
    }
    // Aufschlag is a text field and takes any text; the malformed number is noticed only when it
    // is read as a float. A numeric field such as Jahr refuses on assignment instead.
    dm.Daten.FieldByName(u"Aufschlag"_s)->setAsString(u"12.5,0"_s);
    QVERIFY_THROWS_EXCEPTION(EConvertError, dm.Daten.FieldByName(u"Aufschlag"_s)->AsFloat());
    QCOMPARE(dm.Daten.state(), TDataSet::State::Insert);
    QCOMPARE(dm.Daten.FieldByName(u"KW"_s)->AsInteger(), 7);

    // Writing outside edit or insert state is refused, not silently dropped.
    dm.Daten.Post();
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, dm.Daten.FieldByName(u"KW"_s)->setAsInteger(8));
    QCOMPARE(dm.Daten.FieldByName(u"KW"_s)->AsInteger(), 7);
}

void TestDataSet::cursorMovesAndEndTests() {
    TempDatabase db;
    addCategories(db);
    TDM dm{fixedClock()};
    dm.connectTo(db.folder());
    dm.Kategorien.Open();
    QCOMPARE(names(dm.Kategorien), (QStringList{u"Büro"_s, u"Alt"_s, u"Neu"_s}));
    QVERIFY(dm.Kategorien.Eof());
    dm.Kategorien.Last();
    QCOMPARE(dm.Kategorien.RecNo(), 3);
    // From row 3 the two calls lead to rows 2 and 1, yet Bof() stays false on row 1. It turns true
    // only when a further Prior() finds no row to move to.
    dm.Kategorien.Prior();
    dm.Kategorien.Prior();
    QVERIFY(!dm.Kategorien.Bof());
    dm.Kategorien.Prior();
    QVERIFY(dm.Kategorien.Bof());
    QCOMPARE(dm.Kategorien.RecNo(), 1);

    dm.Daten.Open();
    // On an empty dataset First() sets Eof() at once, so a First/Eof/Next loop runs zero times.
    // Known fields read as null, while an unknown field name still throws.
    dm.Daten.First();
    QVERIFY(dm.Daten.Eof());
    QCOMPARE(dm.Daten.RecordCount(), 0);
    QVERIFY(dm.Daten.FieldByName(u"Gesamt"_s)->IsNull());
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, dm.Daten.FieldByName(u"Gibtsnicht"_s));
}

void TestDataSet::editConflictsWithAnotherProgram_data() {
    QTest::addColumn<QString>("other");
    QTest::addColumn<bool>("deleting");
    // The other program changes Aufschlag while the test edits Bezeichnung, so a change in a
    // column the user did not touch counts as a conflict too.
    QTest::newRow("changed, then saved") << u"UPDATE Kategorien SET Aufschlag = '5,00'"_s << false;
    QTest::newRow("deleted, then saved") << u"DELETE FROM Kategorien"_s << false;
    QTest::newRow("changed, then deleted") << u"UPDATE Kategorien SET Visible = 0"_s << true;
}

void TestDataSet::editConflictsWithAnotherProgram() {
    QFETCH(QString, other);
    QFETCH(bool, deleting);
    TempDatabase db;
    db.exec(u"INSERT INTO Kategorien (Bezeichnung, Aufschlag, Visible) VALUES ('Büro', '', 1)"_s);
    TDM dm{fixedClock()};
    dm.connectTo(db.folder());
    dm.Kategorien.Open();
    // Has to run after Open, so the dataset holds the old row, and before the edit, so the
    // conflict is found on saving or deleting.
    QVERIFY(db.exec(other));

    QString error;
    if (deleting) {
        error = errorOf([&] { dm.Kategorien.Delete(); });
        QCOMPARE(dm.Kategorien.RecordCount(), 1);
    } else {
        dm.Kategorien.Edit();
        dm.Kategorien.FieldByName(u"Bezeichnung"_s)->setAsString(u"Werkstatt"_s);
        error = errorOf([&] { dm.Kategorien.Post(); });
        // A refused Post keeps the edit state and the typed text, so the user's input is not lost.
        QCOMPARE(dm.Kategorien.state(), TDataSet::State::Edit);
        QCOMPARE(dm.Kategorien.FieldByName(u"Bezeichnung"_s)->AsString(), u"Werkstatt"_s);
    }
    QCOMPARE(error, u"Der Datensatz wurde inzwischen von einem anderen Programm geändert oder "
                    u"gelöscht."_s);
    // Nothing of the refused edit may reach the table, neither as an update nor as a new row in
    // place of the deleted one.
    QVERIFY(
        db.value(u"SELECT count(*) FROM Kategorien WHERE Bezeichnung = 'Werkstatt'"_s).toInt() ==
        0);
}

void TestDataSet::secondConnectionSeesCommittedRows() {
    TempDatabase db;
    TDM first{fixedClock()}, second{fixedClock()};
    first.connectTo(db.folder());
    second.connectTo(db.folder());
    first.Kategorien.Open();
    second.Kategorien.Open();

    first.Kategorien.Append();
    first.Kategorien.FieldByName(u"Bezeichnung"_s)->setAsString(u"Büro"_s);
    first.Kategorien.Post();

    QCOMPARE(second.Kategorien.RecordCount(), 0); // a static cursor keeps what it read
    second.Kategorien.Close();
    second.Kategorien.Open();
    QCOMPARE(names(second.Kategorien), QStringList{u"Büro"_s});
    second.Kategorien.Refresh();
    QCOMPARE(second.Kategorien.RecordCount(), 1);
}

void TestDataSet::eventsFireInsideTheirOperations() {
    TempDatabase db;
    addCategories(db);
    TDM dm{fixedClock()};
    dm.connectTo(db.folder());
    QStringList log;
    // Builds a handler that logs its name and the row number at the moment of the call, which
    // shows whether the cursor has already moved when the event fires.
    auto record = [&log](const QString &name) {
        return [&log, name](TDataSet &d) {
            log << u"%1:%2"_s.arg(name).arg(d.RecNo());
        };
    };
    TDataSet &k = dm.Kategorien;
    k.AfterOpen = record(u"open"_s);
    k.AfterInsert = record(u"insert"_s);
    k.AfterEdit = record(u"edit"_s);
    k.AfterPost = record(u"post"_s);
    k.AfterDelete = record(u"delete"_s);
    k.AfterScroll = record(u"scroll"_s);

    k.Open();
    k.Next();
    k.Edit();
    k.FieldByName(u"Aufschlag"_s)->setAsString(u"1,00"_s);
    k.Post();
    k.Append();
    k.Cancel();
    k.Delete();
    k.setFilter(u"Visible=1"_s);
    k.setFiltered(true);
    // Append goes to row 4, after the three existing ones. Cancel then lands on row 3, not on row
    // 2 where Append began, so Delete removes "Neu". The cursor falls back to row 2 before the
    // delete event is logged, and the filter leaves "Büro" as row 1.
    QCOMPARE(log, (QStringList{u"open:1"_s, u"scroll:1"_s, u"scroll:2"_s, u"edit:2"_s, u"post:2"_s,
                               u"insert:4"_s, u"scroll:4"_s, u"scroll:3"_s, u"delete:2"_s,
                               u"scroll:2"_s, u"scroll:1"_s}));

    // Moving away from a changed row saves it, as leaving a row in a grid does.
    k.setFiltered(false);
    k.First();
    k.Edit();
    k.FieldByName(u"Aufschlag"_s)->setAsString(u"2,00"_s);
    log.clear();
    k.Next();
    QCOMPARE(log, (QStringList{u"post:1"_s, u"scroll:2"_s}));
    QCOMPARE(db.value(u"SELECT Aufschlag FROM Kategorien WHERE ID = 1"_s).toString(), u"2,00"_s);
}

void TestDataSet::filterOnCategories_data() {
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("active") << u"Visible=1"_s << QStringList{u"Büro"_s};
    QTest::newRow("active or the entry's own")
        << u"Visible=1 or ID=2"_s << QStringList{u"Büro"_s, u"Alt"_s};
    // Row 1 meets both conditions but is listed once. "Neu" has no Visible value and so does not
    // count as active.
    QTest::newRow("own one is active anyway") << u"Visible=1 or ID=1"_s << QStringList{u"Büro"_s};
    QTest::newRow("unknown id") << u"Visible=1 or ID=99"_s << QStringList{u"Büro"_s};
    QTest::newRow("letter case and blanks")
        << u" visible = 1  OR  id = 3 "_s << QStringList{u"Büro"_s, u"Neu"_s};
}

void TestDataSet::filterOnCategories() {
    QFETCH(QString, filter);
    QFETCH(QStringList, shown);
    TempDatabase db;
    addCategories(db);
    TDM dm{fixedClock()};
    dm.connectTo(db.folder());
    dm.Kategorien.Open();
    dm.Kategorien.setFilter(filter);
    // Reading all three names here also leaves the cursor at the end, so switching the filter on
    // must cope with a cursor beyond the rows that remain.
    QCOMPARE(names(dm.Kategorien).size(), 3); // set, not yet switched on
    dm.Kategorien.setFiltered(true);
    QCOMPARE(names(dm.Kategorien), shown);
    QCOMPARE(dm.Kategorien.RecordCount(), shown.size());
    dm.Kategorien.setFiltered(false);
    QCOMPARE(names(dm.Kategorien), (QStringList{u"Büro"_s, u"Alt"_s, u"Neu"_s}));
}

void TestDataSet::filterRefusesOtherExpressions_data() {
    QTest::addColumn<QString>("filter");
    QTest::newRow("other field") << u"Bezeichnung='x'"_s;
    QTest::newRow("missing id") << u"Visible=1 or ID="_s;
    // Text after a valid id makes the whole filter invalid; the part that would parse is not used
    // on its own.
    QTest::newRow("statement text") << u"Visible=1 or ID=1; DROP TABLE Daten"_s;
    QTest::newRow("and") << u"Visible=1 and ID=2"_s;
}

void TestDataSet::filterRefusesOtherExpressions() {
    QFETCH(QString, filter);
    TempDatabase db;
    addCategories(db);
    TDM dm{fixedClock()};
    dm.connectTo(db.folder());
    dm.Kategorien.Open();
    dm.Kategorien.setFilter(u"Visible=1"_s);
    dm.Kategorien.setFiltered(true);
    // The bad filter is set while a good one is active. The refusal must happen before anything is
    // replaced, so the old text and its single row remain.
    const QString error = errorOf([&] { dm.Kategorien.setFilter(filter); });
    QVERIFY2(error.contains(u"Filterausdruck"_s), qPrintable(error));
    QCOMPARE(dm.Kategorien.Filter(), u"Visible=1"_s);
    QCOMPARE(dm.Kategorien.RecordCount(), 1);
}

void TestDataSet::parametersAreBoundNeverSpliced_data() {
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("prepared");
    QTest::newRow("day range") << QStringList{u"Select * from Daten"_s, u"Where"_s,
                                              u"(datum>=start and datum<=ende)"_s}
                               << u"Select * from Daten\nWhere\n(datum>=:start and datum<=:ende)"_s;
    // The marker takes the spelling given to setParameter, so START becomes :start.
    QTest::newRow("letter case") << QStringList{u"Select * from Daten where Datum >= START"_s}
                                 << u"Select * from Daten where Datum >= :start"_s;
    // Only whole, unquoted words are replaced: startzeit merely begins with a parameter name, and
    // the quoted texts are left as they are.
    QTest::newRow("quoted and longer names stay")
        << QStringList{u"Select 'start' as a, \"ende\", startzeit from Daten where x = ende"_s}
        << u"Select 'start' as a, \"ende\", startzeit from Daten where x = :ende"_s;
    // A name that already has its colon does not get a second one. The parameter ende does not
    // occur here, which is no error at this stage.
    QTest::newRow("marked already")
        << QStringList{u"where Datum >= :start"_s} << u"where Datum >= :start"_s;
}

void TestDataSet::parametersAreBoundNeverSpliced() {
    QFETCH(QStringList, lines);
    QFETCH(QString, prepared);
    // The statement text can be checked without a database, because the dataset is never opened.
    TQueryDataSet query(u"q"_s, nullptr);
    query.SQL = lines;
    query.setParameter(u"start"_s, 1.0);
    query.setParameter(u"ende"_s, 2.0);
    QCOMPARE(query.preparedStatement(), prepared);
}

void TestDataSet::dayRangeThroughParameters() {
    TempDatabase db;
    const double day = valueFromDate(QDate(2026, 3, 2));
    // With inclusive bounds from midnight to 23:59:59, the entries at midnight, 18:00 (day + 0.75)
    // and 23:59:59 count, and those a full day before and after do not: 3 of 5.
    for (const double datum : {day - 1, day, day + 0.75, day + 86399.0 / 86400, day + 1})
        QVERIFY(db.exec(u"INSERT INTO Daten (Datum) VALUES (?)"_s, {datum}));
    TDM dm{fixedClock()};
    dm.connectTo(db.folder());
    dm.Daten.SQL = {u"Select * from Daten"_s, u"Where"_s, u"(datum>=start and datum<=ende)"_s};
    dm.Daten.setParameter(u"start"_s, day);
    dm.Daten.setParameter(u"ende"_s, day + 86399.0 / 86400);
    dm.Daten.Open();
    QCOMPARE(dm.Daten.RecordCount(), 3);
}

void TestDataSet::rowsAreReadWhenLookedAt() {
    TempDatabase db;
    QSqlDatabase setup = db.database();
    setup.transaction();
    for (int i = 1; i <= 1000; ++i)
        db.exec(u"INSERT INTO Daten (Datum, Gesamt, Bemerkungen) VALUES (?, ?, ?)"_s,
                {double(2000 - i), i / 1440.0, u"Zeile %1"_s.arg(i)});
    setup.commit();

    TDM dm{fixedClock()};
    dm.connectTo(db.folder());
    dm.Daten.setSortFields({u"Datum"_s});
    // Gesamt is fetched with the first look at the rows, Bemerkungen only when a row is visited.
    // That is why the row deleted below keeps its Gesamt of 700 / 1440 but shows an empty remark.
    dm.Daten.setPrefetchFields({u"Gesamt"_s});
    dm.Daten.Open();
    QCOMPARE(dm.Daten.RecordCount(), 1000);
    // Another program deletes a row after the first look: the cursor still lists it with what
    // that look read, and every other row in full, across many pages, in date order.
    db.exec(u"DELETE FROM Daten WHERE ID = 700"_s);
    QCOMPARE(dm.Daten.RecordCount(), 1000);
    int row = 1000;
    for (dm.Daten.First(); !dm.Daten.Eof(); dm.Daten.Next(), --row) {
        QCOMPARE(dm.Daten.FieldByName(u"ID"_s)->AsInteger(), row);
        QCOMPARE(dm.Daten.FieldByName(u"Gesamt"_s)->AsFloat(), row / 1440.0);
        QCOMPARE(dm.Daten.FieldByName(u"Bemerkungen"_s)->AsString(),
                 row == 700 ? QString() : u"Zeile %1"_s.arg(row));
    }
    // Counting down from 1000 to exactly 0 shows that the loop met every row once, the deleted one
    // included.
    QCOMPARE(row, 0);

    // A row read later can be changed and saved like any other.
    dm.Daten.setRecNo(10);
    dm.Daten.Edit();
    dm.Daten.FieldByName(u"Bemerkungen"_s)->setAsString(u"geändert"_s);
    dm.Daten.Post();
    QCOMPARE(db.value(u"SELECT Bemerkungen FROM Daten WHERE ID = 991"_s).toString(), u"geändert"_s);
}

void TestDataSet::unreadableRowsShowEmptyInViews() {
    TempDatabase db;
    QSqlDatabase setup = db.database();
    setup.transaction();
    for (int i = 1; i <= 600; ++i)
        db.exec(u"INSERT INTO Daten (Bemerkungen) VALUES (?)"_s, {u"Zeile %1"_s.arg(i)});
    setup.commit();
    TDM dm{fixedClock()};
    dm.connectTo(db.folder());
    dm.Daten.Open();
    QCOMPARE(dm.Daten.RecordCount(), 600);
    const int remarks = dm.DatenDS.columnOf(u"Bemerkungen"_s);
    // Looks only at the top of the list, so rows near the end are still unread when the table
    // disappears.
    QCOMPARE(dm.DatenDS.index(0, remarks).data().toString(), u"Zeile 1"_s);

    // The rows further down can no longer be read: a view painting them gets empty cells,
    // the dataset itself reports why.
    QVERIFY(db.exec(u"DROP TABLE Daten"_s));
    // The view path must not throw, since painting has nowhere to handle an exception; it returns
    // an invalid QVariant instead. The same row read through FieldByName below does throw.
    QCOMPARE(dm.DatenDS.index(599, remarks).data(), QVariant());
    dm.Daten.Last();
    const QString error = errorOf([&] { dm.Daten.FieldByName(u"Bemerkungen"_s)->AsString(); });
    QVERIFY2(error.contains(u"Daten"_s), qPrintable(error));
}

void TestDataSet::emptySingleRowTable() {
    TempDatabase db;
    QVERIFY(db.exec(u"DELETE FROM Ansicht"_s));
    TDM dm{fixedClock()};
    dm.connectTo(db.folder());
    dm.Ansicht.Open();
    // With no row to stand on, a text field reads as an empty string. Reading it as an integer is
    // an error and not 0, so callers have to handle the empty table themselves.
    dm.Ansicht.First();
    QCOMPARE(dm.Ansicht.FieldByName(u"DeckJahr"_s)->AsString(), QString());
    try {
        dm.Ansicht.FieldByName(u"DeckJahr"_s)->AsInteger();
        QFAIL("an empty text read as a whole number");
    } catch (const EConvertError &error) {
        QCOMPARE(error.message(), u"'' ist kein gültiger Integerwert"_s);
    }

    // Editing the empty table starts its row, so the next store writes one.
    dm.Ansicht.Edit();
    QCOMPARE(dm.Ansicht.state(), TDataSet::State::Insert);
    dm.Ansicht.FieldByName(u"DeckJahr"_s)->setAsString(u"2027"_s);
    dm.Ansicht.Post();
    QCOMPARE(db.value(u"SELECT DeckJahr FROM Ansicht"_s).toString(), u"2027"_s);
}

void TestDataSet::suspendedControlsHoldBackSignals() {
    TempDatabase db;
    addCategories(db);
    TDM dm{fixedClock()};
    dm.connectTo(db.folder());
    dm.Kategorien.Open();
    int moves = 0, resets = 0;
    // Connected after Open, so the signals of opening are not counted.
    connect(&dm.Kategorien, &TDataSet::currentRowChanged, this, [&] { ++moves; });
    connect(&dm.Kategorien, &TDataSet::rowsReset, this, [&] { ++resets; });

    // The calls nest: after two of them, the first EnableControls() must stay silent and only the
    // second releases the signals. The empty loop in between moves the cursor to the end to create
    // something to hold back.
    dm.Kategorien.DisableControls();
    dm.Kategorien.DisableControls();
    for (dm.Kategorien.First(); !dm.Kategorien.Eof(); dm.Kategorien.Next()) {
    }
    dm.Kategorien.EnableControls();
    QCOMPARE(moves + resets, 0);
    dm.Kategorien.EnableControls();
    // However many moves were suppressed, the views get one reset and one current row change.
    QCOMPARE(resets, 1);
    QCOMPARE(moves, 1);
    QVERIFY(!dm.Kategorien.ControlsDisabled());
}

void TestDataSet::modelShowsRowsWithoutCopying() {
    TempDatabase db;
    addCategories(db);
    TDM dm{fixedClock()};
    dm.connectTo(db.folder());
    dm.Kategorien.Open();
    TDataSetModel &model = dm.KategorienDS;
    QCOMPARE(model.rowCount(), 3);
    const int name = model.columnOf(u"Bezeichnung"_s);
    const int visible = model.columnOf(u"Visible"_s);
    QCOMPARE(model.index(1, name).data().toString(), u"Alt"_s);
    QCOMPARE(model.index(0, visible).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    // "Neu" has a null flag, which the check box shows as unchecked and not as a third state.
    QCOMPARE(model.index(2, visible).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

    int current = -1;
    connect(&model, &TDataSetModel::currentRowChanged, this, [&](int row) { current = row; });
    dm.Kategorien.Last();
    // The model counts rows from 0 while RecNo() counts from 1, so the third record is reported as
    // 2.
    QCOMPARE(current, 2);

    // Editing through the model writes into the dataset's row; leaving the row saves it.
    QVERIFY(model.setData(model.index(1, name), u"Lager"_s));
    QCOMPARE(dm.Kategorien.RecNo(), 2);
    QCOMPARE(dm.Kategorien.state(), TDataSet::State::Edit);
    dm.Kategorien.Next();
    QCOMPARE(db.value(u"SELECT Bezeichnung FROM Kategorien WHERE ID = 2"_s).toString(), u"Lager"_s);

    // Watches that a view is told of the new row as an insertion, which lets it keep its selection
    // and scroll position, unlike a full reset.
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    dm.Kategorien.Append();
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(model.rowCount(), 4);
    // Cancelling an appended row has to take it out of the model again, or a view would keep an
    // empty line with no record behind it.
    dm.Kategorien.Cancel();
    QCOMPARE(model.rowCount(), 3);
}

// Starts the tests with a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDataSet)
#include "tst_dataset.moc"
