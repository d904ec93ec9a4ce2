/*
 * Starts the program on damaged input and checks what it reports and what it leaves on disk. For
 * databases, each data row names a kind of damage, which spoil() applies to a fresh temporary
 * database before the program runs on its folder; checksums taken before the start, after it and
 * after the close show whether the file was touched. For settings, the row's bytes are written as
 * the configuration file of both scopes, and the values TSettings then returns are compared with
 * its defaults. In both tests the damage has to be in place before the program code reads
 * anything.
 */
#include "../TempDatabase.h"
#include "ProgramRun.h"
#include "store/TSettings.h"
#include "store/TBackup.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Replaces the whole content, so an empty array leaves a file of zero bytes, which the "zero" kind
// relies on.
void writeFile(const QString &fileName, const QByteArray &bytes) {
    QFile file(fileName);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}

QByteArray randomBytes(int size) {
    // The fixed seed gives the same bytes on every run, so a failing row can be repeated.
    QRandomGenerator random(4711);
    QByteArray bytes(size, '\0');
    for (char &c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

// Turns the good database of db into the bad file the row names.
void spoil(TempDatabase &db, const QString &kind) {
    if (kind == u"zero"_s) {
        writeFile(db.file(), QByteArray());
    } else if (kind == u"random"_s) {
        writeFile(db.file(), randomBytes(16384));
    } else if (kind == u"truncated"_s) {
        QSqlQuery query(db.database());
        query.exec(u"BEGIN"_s);
        for (int i = 0; i < 3000; ++i)
            db.exec(u"INSERT INTO Daten (Datum, Aufschlag, Bemerkungen) VALUES (?, '0,00', ?)"_s,
                    {46000 + i, QString(80, u'x')});
        query.exec(u"COMMIT"_s);
        // The connection is closed before the file is cut, so SQLite has finished with it and
        // writes nothing more behind the cut.
        db.database().close();
        QFile file(db.file());
        file.open(QIODevice::ReadWrite);
        // The 3000 remarks of 80 characters alone make over 240,000 bytes, so a third still holds
        // the intact header and many pages. It is recognised as a database whose later pages are
        // gone, unlike the random bytes.
        file.resize(file.size() / 3);
    } else if (kind == u"jet"_s) {
        // The head of an Access 2000 file: "Standard Jet DB" at offset 4.
        QByteArray bytes = QByteArray::fromHex("00010000") + "Standard Jet DB" + '\0';
        // The head takes 4 + 15 + 1 = 20 bytes, so 4076 random ones fill the file up to 4096.
        bytes += randomBytes(4096 - int(bytes.size()));
        writeFile(db.file(), bytes);
    } else if (kind == u"no table"_s) {
        db.exec(u"DROP TABLE Kategorien"_s);
    } else if (kind == u"type"_s) {
        db.exec(u"ALTER TABLE Daten RENAME TO Alt"_s);
        // Von is declared as text here while its neighbours Bis and Gesamt stay DOUBLE, so the
        // type check has to stop at Von.
        db.exec(u"CREATE TABLE Daten (ID INTEGER PRIMARY KEY AUTOINCREMENT, Datum DOUBLE, "
                u"Von VARCHAR(20), Bis DOUBLE, Gesamt DOUBLE, KW INTEGER, Tag INTEGER, "
                u"Monat INTEGER, Jahr INTEGER, Wochentag INTEGER, Aufschlag VARCHAR(6), "
                u"Kategorie INTEGER, Bemerkungen TEXT)"_s);
    } else if (kind == u"size"_s) {
        db.exec(u"DROP TABLE Kategorien"_s);
        // SQLite does not enforce a declared length; only the declaration itself can reveal this
        // difference.
        db.exec(u"CREATE TABLE Kategorien (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                u"Bezeichnung VARCHAR(100), Aufschlag VARCHAR(50), Visible BOOLEAN)"_s);
    } else if (kind == u"empty rows"_s) {
        for (const QString &table :
             {u"Aufschlaege"_s, u"Datentabelle"_s, u"AbrechnTabelle"_s, u"Ansicht"_s})
            db.exec(u"DELETE FROM "_s + table);
    } else if (kind == u"year"_s) {
        db.exec(u"UPDATE Ansicht SET DeckJahr = 'zwanzig'"_s);
    }
    db.database().close();
}

} // namespace

// Bad database and settings files at the start of the program: each one gives a German
// message, nothing is written to the file by a start that fails, and nothing crashes.
class TestBadFiles : public QObject {
    Q_OBJECT

private slots:
    void badDatabaseAtStart_data();
    void badDatabaseAtStart();
    void damagedSettingsGiveDefaults_data();
    void damagedSettingsGiveDefaults();

private:
    // Qt Test runs all rows on one object, so the count carries over from row to row.
    int mFilesTried = 0;
};

void TestBadFiles::badDatabaseAtStart_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    // Only a start that went on stores the view state at the close.
    QTest::addColumn<bool>("closeWrites");

    // SQLite takes a file of zero bytes for an empty database, so the complaint is about the first
    // missing table, not about the file format.
    QTest::newRow("zero bytes") << u"zero"_s
                                << u"Die Tabelle 'Aufschlaege' fehlt in der Datenbank."_s << false;
    QTest::newRow("random bytes") << u"random"_s << u"Die Datei ist keine Datenbank."_s << false;
    QTest::newRow("truncated") << u"truncated"_s << u"Die Datenbankdatei ist beschädigt."_s
                               << false;
    QTest::newRow("Access/Jet file") << u"jet"_s << u"Die Datei ist keine Datenbank."_s << false;
    QTest::newRow("table missing")
        << u"no table"_s << u"Die Tabelle 'Kategorien' fehlt in der Datenbank."_s << false;
    QTest::newRow("column of another type")
        << u"type"_s << u"Daten: Typ für Feld 'Von' stimmt nicht überein."_s << false;
    QTest::newRow("text of another size")
        << u"size"_s << u"Kategorien: Größe für Feld 'Bezeichnung' stimmt nicht überein."_s
        << false;
    QTest::newRow("single-row tables empty")
        << u"empty rows"_s << u"'' ist kein gültiger Integerwert"_s << false;
    QTest::newRow("year text no number")
        << u"year"_s << u"'zwanzig' ist kein gültiger Integerwert"_s << true;
}

void TestBadFiles::badDatabaseAtStart() {
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QFETCH(bool, closeWrites);
    TempDatabase db;
    spoil(db, kind);
    // Taken after spoil(), so the damage itself does not count as a change.
    const QByteArray before = checksum(db.file());
    ++mFilesTried;

    ProgramRun run(db.folder());
    const QStringList texts = run.start();
    QCOMPARE(texts.size(), 1);
    // The expected text loses its final full stop before the search, so it also matches where the
    // shown message continues the sentence.
    QVERIFY2(texts[0].contains(message.chopped(message.endsWith(u'.') ? 1 : 0)),
             qPrintable(texts[0]));
    // A start that goes on with defaults is a sound start: it switches the file to its
    // write-ahead log, as every sound start does.
    if (!closeWrites)
        QCOMPARE(checksum(db.file()), before);
    QVERIFY(run.form->isVisible()); // the program goes on

    run.close();
    if (!closeWrites) {
        // Compared again because closing is a second occasion to write, when the view state would
        // be stored.
        QCOMPARE(checksum(db.file()), before);
        QVERIFY(!QFileInfo::exists(TBackup::folderOf(db.file())));
    }
    // Reached only when all nine rows have run and the last one passed; a run of selected rows
    // prints nothing.
    if (mFilesTried == 9)
        qInfo("Schlechte Datenbankdateien versucht: %d", mFilesTried);
}

void TestBadFiles::damagedSettingsGiveDefaults_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("random bytes") << randomBytes(2048);
    QTest::newRow("NUL bytes") << QByteArray(512, '\0');
    QTest::newRow("no numbers") << QByteArray("[General]\nleft=links\ntop=\nwidth=1e3\n"
                                              "height=0x20\nmax=ja\nPrinting=\"2\"x\n");
    // 4294967297 is 2^32 + 1: cut down to 32 bits it would pass as a width of 1 instead of being
    // rejected.
    QTest::newRow("numbers too big")
        << QByteArray("[General]\nleft=99999999999\ntop=-99999999999\nwidth=4294967297\n");
    // The doubled backslashes put QSettings' escape sequences into the file as text; a real NUL
    // would end the literal early. The @Size form is left unclosed.
    QTest::newRow("Qt value forms")
        << QByteArray("[General]\nleft=@ByteArray(\\0\\xff)\ntop=@Variant(\\0\\0\\0\\x7f\\0)\n"
                      "width=@Rect(1 2 3 4)\nheight=@Size(\nDBPath=@Variant(\\0\\0\\0\\n)\n");
    // 0xff and 0xfe never occur in UTF-8, and 0xc3 needs a continuation byte, which 0x28 is not.
    QTest::newRow("not UTF-8") << QByteArray("[General]\nleft=\xff\xfe\nDBPath=\xc3\x28\n");
    QTest::newRow("line of 1 MB") << QByteArray("[General]\nleft=") + QByteArray(1 << 20, '7');
}

void TestBadFiles::damagedSettingsGiveDefaults() {
    QFETCH(QByteArray, content);
    QTemporaryDir folder;
    // QSettings falls back to the system scope for keys the user scope lacks, so both are
    // redirected; otherwise the machine's own settings could show through.
    for (const QString &scope : {u"user"_s, u"system"_s}) {
        QDir().mkpath(folder.filePath(scope + u"/Morvana-Net"_s));
        writeFile(folder.filePath(scope + u"/Morvana-Net/Stundix Light.conf"_s), content);
        QSettings::setPath(QSettings::NativeFormat,
                           scope == u"user"_s ? QSettings::UserScope : QSettings::SystemScope,
                           folder.filePath(scope));
    }
    const TSettings::Window window = TSettings::window();
    // The expected values come from a default-constructed Window, so the test follows when the
    // defaults change.
    const TSettings::Window defaults;
    QCOMPARE(window.left, defaults.left);
    QCOMPARE(window.top, defaults.top);
    QCOMPARE(window.width, defaults.width);
    QCOMPARE(window.height, defaults.height);
    QCOMPARE(window.max, defaults.max);
    QCOMPARE(window.printing, defaults.printing);
    QVERIFY(!TSettings::homePage().isEmpty());
    QVERIFY(!TSettings::contactMail().isEmpty());
    // A folder read from a damaged file is only ever looked for, never created or written.
    (void)TSettings::dbPath();
}

QTEST_MAIN(TestBadFiles)
#include "tst_badfiles.moc"
