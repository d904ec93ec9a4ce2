/*
 * Checks a newly created store database through TDM's data sets, through plain SQL and through the
 * command line program that creates one. Each test builds its own TempDatabase or temporary
 * folder, so none relies on what another left behind. Where TDM is used, it is connected to the
 * folder first and its data sets are opened after that. The remaining tests look at query plans,
 * at the bytes of the file and at exit codes.
 */
#include "../FixedClock.h"
#include "../TempDatabase.h"
#include "store/EDatabaseError.h"
#include "store/TDM.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

class TestSchema : public QObject {
    Q_OBJECT

private slots:
    void everyDataSetOpensOnANewDatabase();
    void singleRowsHoldTheStartState();
    void viewQueriesUseIndexes_data();
    void viewQueriesUseIndexes();
    void refusesToOverwrite();
    void commandLineTool();
};

void TestSchema::everyDataSetOpensOnANewDatabase() {
    TempDatabase db;
    TDM dm{fixedClock()};
    dm.connectTo(db.folder());
    for (TDataSet *dataSet : std::initializer_list<TDataSet *>{
             &dm.Kategorien, &dm.Daten, &dm.Aufschlaege, &dm.Datentabelle, &dm.AbrechTabelle,
             &dm.Ansicht, &dm.Abrechnung}) {
        dataSet->Open();
        QVERIFY2(dataSet->Active(), qPrintable(dataSet->name()));
    }
    QCOMPARE(dm.Daten.RecordCount(), 0);
    QCOMPARE(dm.Kategorien.RecordCount(), 0);
    // These tables must come with exactly one row each, unlike Daten and Kategorien, which start
    // empty.
    for (TDataSet *single : {&dm.Aufschlaege, &dm.Datentabelle, &dm.AbrechTabelle, &dm.Ansicht})
        QCOMPARE(single->RecordCount(), 1);
}

void TestSchema::singleRowsHoldTheStartState() {
    // The year handed in here must come back below as both DeckJahr and AbrechJahr.
    TempDatabase db(2031);
    TDM dm{fixedClock()};
    dm.connectTo(db.folder());
    dm.Ansicht.Open();
    const auto ansicht = [&dm](const QString &name) {
        return dm.Ansicht.FieldByName(name)->AsString();
    };
    QCOMPARE(ansicht(u"DeckAnzeige"_s), u"1"_s);
    QCOMPARE(ansicht(u"DeckMonat"_s), u"0"_s);
    QCOMPARE(ansicht(u"DeckJahr"_s), u"2031"_s);
    QCOMPARE(ansicht(u"DeckKat"_s), u"0"_s);
    QCOMPARE(ansicht(u"AbrechAnzeige"_s), u"0"_s);
    QCOMPARE(ansicht(u"AbrechJahr"_s), u"2031"_s);
    QCOMPARE(ansicht(u"AbrechKat"_s), u"0"_s);

    dm.Datentabelle.Open();
    const int widths[] = {100, 100, 100, 100, 117, 100};
    // Field names count from 1 but the array from 0, so Feld5 must hold 4 and Width5 is compared
    // with widths[4], which is 117.
    for (int i = 1; i <= 6; ++i) {
        QCOMPARE(dm.Datentabelle.FieldByName(u"Feld%1"_s.arg(i))->AsInteger(), i - 1);
        QCOMPARE(dm.Datentabelle.FieldByName(u"Width%1"_s.arg(i))->AsInteger(), widths[i - 1]);
    }
    dm.AbrechTabelle.Open();
    QCOMPARE(dm.AbrechTabelle.FieldByName(u"Width1"_s)->AsInteger(), 514);
    QCOMPARE(dm.AbrechTabelle.FieldByName(u"Width2"_s)->AsInteger(), 105);
    dm.Aufschlaege.Open();
    for (int i = 0; i <= 6; ++i)
        QCOMPARE(dm.Aufschlaege.FieldByName(u"WT%1"_s.arg(i))->AsString(), u"0,00"_s);
}

void TestSchema::viewQueriesUseIndexes_data() {
    QTest::addColumn<QString>("sql");
    QTest::newRow("month") << u"Select * from Daten Where Monat=3 and Jahr=2026"_s;
    QTest::newRow("day") << u"Select * from Daten Where (datum>=1 and datum<=2)"_s;
    QTest::newRow("weeks of a year")
        << u"Select KW as AZeit, SUM(Gesamt) as ASum From Daten Where Jahr=2026 Group by KW"_s;
    QTest::newRow("category") << u"Select * from Daten Where Kategorie=4"_s;
}

// Runs once per row above. SQLite only plans the statement here, so the empty tables do not
// matter.
void TestSchema::viewQueriesUseIndexes() {
    QFETCH(QString, sql);
    TempDatabase db;
    QSqlQuery plan(db.database());
    QVERIFY(plan.exec(u"EXPLAIN QUERY PLAN "_s + sql));
    QStringList steps;
    // Column 3 of a plan row is the readable step. A full table scan reads as SCAN without either
    // of the phrases looked for below.
    while (plan.next())
        steps << plan.value(3).toString();
    QVERIFY2(steps.join(u' ').contains(u"USING INDEX"_s) ||
                 steps.join(u' ').contains(u"USING COVERING INDEX"_s),
             qPrintable(steps.join(u"; "_s)));
}

void TestSchema::refusesToOverwrite() {
    TempDatabase db;
    QVERIFY(db.exec(u"INSERT INTO Kategorien (Bezeichnung) VALUES ('bleibt')"_s));
    QFile file(db.file());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
    // Opening a QFile that is already open fails, so it is closed here; the second open then reads
    // from the start again.
    file.close();

    // The folder already holds a database, so creation has to throw, and the equal hashes
    // afterwards show that not a byte of the file changed.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, Schema::createDatabase(db.folder(), 2026));

    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256), before);
    QCOMPARE(db.value(u"SELECT Bezeichnung FROM Kategorien"_s).toString(), u"bleibt"_s);
}

void TestSchema::commandLineTool() {
    QTemporaryDir dir;
    // Neither neu nor daten exists yet, so the tool has to create both levels itself.
    const QString folder = dir.filePath(u"neu/daten"_s);
    auto run = [](const QStringList &arguments) {
        QProcess tool;
        tool.start(QStringLiteral(STUNDIX_NEWDB), arguments);
        tool.waitForFinished();
        return std::pair{tool.exitCode(), QString::fromUtf8(tool.readAllStandardError())};
    };

    auto [created, createdErrors] = run({folder});
    QCOMPARE(created, 0);
    QVERIFY2(createdErrors.isEmpty(), qPrintable(createdErrors));
    QVERIFY(QFile::exists(Schema::databaseFile(folder)));
    // The list must match exactly, so a helper file left beside the database would fail the test
    // too.
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{u"sdx.mdb"_s});

    auto [again, againErrors] = run({folder});
    QCOMPARE(again, 1);
    // One newline means the refusal is a single line. The exit code is 1 here, while wrong
    // arguments below give 2.
    QCOMPARE(againErrors.count(u'\n'), 1);
    QVERIFY2(againErrors.contains(u"nicht überschrieben"_s), qPrintable(againErrors));

    QCOMPARE(run({}).first, 2);
    QCOMPARE(run({u"--bogus"_s}).first, 2);

    // Quiet unless QT_LOGGING_RULES asks for the data layer's debug lines.
    QProcess logged;
    // A process environment replaces the inherited one, so it starts as a copy of the system's and
    // only the logging rule is added.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_LOGGING_RULES"_s, u"stundix.*.debug=true"_s);
    logged.setProcessEnvironment(environment);
    logged.start(QStringLiteral(STUNDIX_NEWDB), {dir.filePath(u"protokolliert"_s)});
    QVERIFY(logged.waitForFinished());
    QCOMPARE(logged.exitCode(), 0);
    const QString debug = QString::fromUtf8(logged.readAllStandardError());
    QVERIFY2(debug.contains(u"stundix.store: database created:"_s), qPrintable(debug));
    // Help counts as success and goes to standard output, not to the error stream.
    for (const QString &help : {u"--help"_s, u"-h"_s}) {
        QProcess tool;
        tool.start(QStringLiteral(STUNDIX_NEWDB), {help});
        QVERIFY(tool.waitForFinished());
        QCOMPARE(tool.exitCode(), 0);
        QVERIFY(QString::fromUtf8(tool.readAllStandardOutput()).contains(u"ORDNER"_s));
    }
}

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
