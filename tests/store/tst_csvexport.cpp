/*
 * Checks the CSV export from three sides: byte by byte against the expected file, through
 * LibreOffice Calc by way of readWithCalc, and by importing it into another database. Fixture
 * fills a temporary database with categories and entries, and its data module supplies the
 * datasets that CsvExport reads. Rows are inserted directly into the database, so a dataset has to
 * be opened or refreshed after the insert and before the export. Texts that a spreadsheet would
 * take for a formula run through the tests: Calc must show them with an apostrophe in front, while
 * the import must give back the plain name or remark.
 */
#include "../TempDataModule.h"
#include "SpreadsheetCells.h"
#include "rules/EntryRules.h"
#include "store/CsvExport.h"
#include "store/TDM.h"
#include "store/TEntryImport.h"

#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Remarks a spreadsheet must show as they are, never run.
const QStringList hostileRemarks{
    u"Zeile 1\r\nZeile 2"_s,
    u"sagte \"ja\"; dann \"nein\""_s,
    u"=HYPERLINK(\"http://x\";\"klick\")"_s,
    u"+49 170 1234"_s,
    u"-Besprechung"_s,
    u"@SUMME(A1:A3)"_s,
    u"'=schon geschützt"_s,
    u"\tTab"_s,
    u"Ümläute ß €"_s,
};

// Database and data module for one test, with three categories whose names try different things: a
// plain one, one that starts like a formula, and one holding both the separator and quotes. Their
// IDs 3, 5 and 7 are fixed because the tests pass them to add().
struct Fixture : TempDataModule {

    Fixture() {
        db.exec(u"INSERT INTO Kategorien (ID, Bezeichnung, Aufschlag, Visible) VALUES "
                u"(3, 'Büro', '', 1), (5, '=Nacht', '10,00', 1), (7, 'Team; \"A\"', '', 1)"_s);
        dm.Kategorien.Open();
    }

    // Stores an entry with the derived fields that entryFields() works out, so duration, week and
    // date parts agree with the times. Category 0 and an empty remark are stored as NULL. A bis
    // before von means the shift ends on the next day, as with 22:15 to 06:00.
    void add(QDate day, QTime von, QTime bis, const QString &aufschlag, int kategorie,
             const QString &bemerkungen) {
        const double datum = valueFromDate(day);
        const TEntryFields f =
            entryFields(datum, valueFromTime(von), valueFromTime(bis), aufschlag);
        QVERIFY(db.exec(u"INSERT INTO Daten (Datum, Von, Bis, Gesamt, KW, Tag, Monat, Jahr, "
                        u"Wochentag, Aufschlag, Kategorie, Bemerkungen) "
                        u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                        {datum, valueFromTime(von), valueFromTime(bis), f.gesamt, f.kw, f.teile.Tag,
                         f.teile.Monat, f.teile.Jahr, f.teile.Wochentag, f.aufschlag,
                         kategorie ? QVariant(kategorie) : QVariant(),
                         bemerkungen.isEmpty() ? QVariant() : QVariant(bemerkungen)}));
    }

    // One entry per hostile remark, on successive days of March 2026, plus a night shift.
    void addHostileEntries() {
        const int kategorien[] = {3, 5, 7, 0};
        // The categories take turns: remark 0 gets 3, remark 1 gets 5, remark 2 gets 7, remark 3
        // none, remark 4 gets 3 again. The tests count on this order when they look for a category
        // in a certain row.
        for (int i = 0; i < hostileRemarks.size(); ++i)
            add(QDate(2026, 3, 2 + i), QTime(8, 0), QTime(16, 30), u"0,00"_s, kategorien[i % 4],
                hostileRemarks[i]);
        add(QDate(2026, 3, 20), QTime(22, 15), QTime(6, 0), u"25,00"_s, 5, QString());
        // The rows went in past the dataset, so it is opened anew to read them.
        dm.Daten.Close();
        dm.Daten.Open();
    }

    // One entry in a form that can be compared between databases. The category is held by name,
    // since its ID may differ in the other file.
    struct Stored {
        double datum, von, bis, gesamt;
        int kw, tag, monat, jahr, wochentag;
        QString aufschlag, kategorie, bemerkungen;
        bool operator==(const Stored &) const = default;
    };
    // Takes the database as a parameter, so that source and target of an import are read the same
    // way. The LEFT JOIN keeps entries without a category, and the sorting makes the two lists
    // comparable.
    static QList<Stored> entries(TempDatabase &database) {
        QList<Stored> list;
        QSqlQuery q(database.database());
        q.exec(u"SELECT Datum, Von, Bis, Gesamt, KW, Tag, Monat, Jahr, Wochentag, Aufschlag, "
               u"k.Bezeichnung, Bemerkungen FROM Daten d LEFT JOIN Kategorien k "
               u"ON k.ID = d.Kategorie ORDER BY Datum, Von"_s);
        while (q.next())
            list.append({q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toDouble(),
                         q.value(3).toDouble(), q.value(4).toInt(), q.value(5).toInt(),
                         q.value(6).toInt(), q.value(7).toInt(), q.value(8).toInt(),
                         q.value(9).toString(), q.value(10).toString(), q.value(11).toString()});
        return list;
    }
};

} // namespace

// Qt Test doesn't run a slot ending in _data as a test but calls it to get the rows for the slot
// of the same name without the ending.
class TestCsvExport : public QObject {
    Q_OBJECT

private slots:
    void hoursTexts_data();
    void hoursTexts();
    void periodFileAsWritten();
    void calcShowsEveryCellAsMeant_data();
    void calcShowsEveryCellAsMeant();
    void settlementAsCalcReadsIt();
    void periodExportImportsAsTheSameEntries();
    void categoryNamesComeBackExactly_data();
    void categoryNamesComeBackExactly();
};

void TestCsvExport::hoursTexts_data() {
    QTest::addColumn<int>("minutes");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0 << u"0,00"_s;
    QTest::newRow("eight and a half") << 510 << u"8,50"_s;
    QTest::newRow("one minute") << 1 << u"0,02"_s;
    QTest::newRow("beyond a day") << 25 * 60 + 30 << u"25,50"_s;
    QTest::newRow("a third") << 20 << u"0,33"_s;
    QTest::newRow("seconds dropped") << -1 << u"9,68"_s;
}

void TestCsvExport::hoursTexts() {
    QFETCH(int, minutes);
    // Durations are fractions of a day, so 510 minutes are 510 / 1440. In the row marked -1 the
    // seconds must not count: 9:41 is 9.683 hours and gives 9,68, whereas 9:41:45 would be 9.696
    // and give 9,70.
    QFETCH(QString, text);
    // -1: 9:41:45, whose duration text is 09:41.
    const double dauer = minutes >= 0 ? minutes / 1440.0 : (9 * 3600 + 41 * 60 + 45) / 86400.0;
    QCOMPARE(CsvExport::hoursText(dauer), text);
}

void TestCsvExport::periodFileAsWritten() {
    Fixture f;
    f.add(QDate(2026, 3, 2), QTime(8, 0), QTime(16, 30), u"0,00"_s, 7, u"a\r\n\"b\"; =c"_s);
    f.dm.Daten.Open();
    const QByteArray file = CsvExport::period(f.dm.Daten);
    // The file starts with the UTF-8 byte order mark. Decimal numbers are in quotes because a
    // German Calc also splits at commas and would make two cells of 0,00. Quotes inside a text are
    // doubled, and the line break of the remark stays within its quotes.
    QCOMPARE(file, QByteArray("\xEF\xBB\xBF"
                              "Datum;Von;Bis;Aufschlag;Kategorie;Dauer;Stunden;Bemerkungen\r\n"
                              "02.03.2026;08:00;16:30;\"0,00\";\"Team; \"\"A\"\"\";08:30;\"8,50\";"
                              "\"a\r\n\"\"b\"\"; =c\"\r\n"));
}

void TestCsvExport::calcShowsEveryCellAsMeant_data() {
    QTest::addColumn<QString>("filter");
    // What a double-click opens with in a German Calc, and ";" chosen alone.
    QTest::newRow("German defaults: comma, semicolon, tab") << calcGermanDefaults;
    QTest::newRow("semicolon alone") << calcSemicolonOnly;
}

void TestCsvExport::calcShowsEveryCellAsMeant() {
    QFETCH(QString, filter);
    Fixture f;
    f.addHostileEntries();
    QString error;
    const SpreadsheetRows rows = readWithCalc(CsvExport::period(f.dm.Daten), &error, filter);
    // Without LibreOffice the result is empty and the test fails with the text from error.
    QVERIFY2(!rows.empty(), qPrintable(error));
    // One header line, one row for each remark and the night shift: 1 + 9 + 1 = 11.
    QCOMPARE(rows.size(), size_t(hostileRemarks.size() + 2));
    QStringList header;
    for (const SpreadsheetCell &cell : rows[0])
        header << cell.text;
    QCOMPARE(header, CsvExport::periodHeader());

    for (size_t r = 1; r < rows.size(); ++r) {
        const auto &row = rows[r];
        for (const SpreadsheetCell &cell : row)
            QVERIFY2(cell.formula.isEmpty(), qPrintable(cell.formula));
        // The night shift has no remark, and readWithCalc cuts off empty cells at the end of a
        // row, which leaves 7 instead of 8.
        QVERIFY(row.size() >= 7);
        QCOMPARE(row[0].type, u"date"_s);
        QCOMPARE(row[1].type, u"time"_s);
        QCOMPARE(row[3].type, u"float"_s);
        QCOMPARE(row[5].type, u"time"_s);
        QCOMPARE(row[6].type, u"float"_s);
    }
    const auto &first = rows[1];
    QCOMPARE(first[0].value, u"2026-03-02"_s);
    QCOMPARE(first[1].value, u"PT08H00M00S"_s);
    QCOMPARE(first[2].value, u"PT16H30M00S"_s);
    QCOMPARE(first[4].text, u"Büro"_s);
    QCOMPARE(first[5].value, u"PT08H30M00S"_s);
    QCOMPARE(first[6].value, u"8.5"_s);
    // Line breaks as the spreadsheet keeps them in a cell.
    QCOMPARE(first[7].text, u"Zeile 1\nZeile 2"_s);
    QCOMPARE(rows[2][4].text, u"'=Nacht"_s);
    QCOMPARE(rows[2][4].type, u"string"_s);
    QCOMPARE(rows[3][4].text, u"Team; \"A\""_s);
    // Starts at 1 because remark 0, with its changed line break, was compared above. Row 0 is the
    // header, so remark i is in row i + 1.
    for (int i = 1; i < hostileRemarks.size(); ++i) {
        const SpreadsheetCell &remark = rows[size_t(i) + 1][7];
        QCOMPARE(remark.type, u"string"_s);
        const QString shown = hostileRemarks[i];
        // A text that a spreadsheet would run is shown with the apostrophe before it.
        const bool guarded = QStringView(u"=+-@'\t").contains(shown.front());
        QCOMPARE(remark.text, guarded ? u'\'' + shown : shown);
    }
    // The night shift with its surcharge: 7:45 and 25 percent.
    const auto &night = rows.back();
    // 22:15 to 06:00 are 7.75 hours, times 1.25 makes 9.6875 or 9:41:15. The seconds are dropped
    // before the conversion, hence 9.68 and not 9.69.
    QCOMPARE(night[3].value, u"25"_s);
    QCOMPARE(night[5].value, u"PT09H41M00S"_s);
    QCOMPARE(night[6].value, u"9.68"_s);
}

void TestCsvExport::settlementAsCalcReadsIt() {
    Fixture f;
    f.addHostileEntries();
    f.dm.settlementMode = [] {
        return 1;
    };
    // The query must name its columns AZeit and ASum. All ten entries are in March 2026, so a
    // single row comes out.
    f.dm.Abrechnung.SQL = {u"Select Monat as AZeit, SUM(Gesamt) as ASum From Daten"_s,
                           u"where Jahr=2026"_s, u"Group by Monat"_s, u"Order by Monat"_s};
    f.dm.Abrechnung.Open();
    const QByteArray file = CsvExport::settlement(f.dm.Abrechnung);
    // Nine entries of 8:30 make 76:30, and the night shift adds 9:41:15, together 86:11:15.
    // Without the seconds that is 86 + 11 / 60 = 86.18 hours.
    QCOMPARE(file, QByteArray("\xEF\xBB\xBFZeitraum;Dauer;Stunden\r\nMärz;86:11;\"86,18\"\r\n"));
    QString error;
    const SpreadsheetRows rows = readWithCalc(file, &error, calcGermanDefaults);
    QVERIFY2(!rows.empty(), qPrintable(error));
    QCOMPARE(rows.size(), size_t(2));
    QCOMPARE(rows[1][0].text, u"März"_s);
    QCOMPARE(rows[1][1].type, u"time"_s);
    // A sum beyond 24 hours has to stay a duration and not wrap round to a time of day.
    QCOMPARE(rows[1][1].value, u"PT86H11M00S"_s);
    QCOMPARE(rows[1][2].value, u"86.18"_s);
}

void TestCsvExport::periodExportImportsAsTheSameEntries() {
    Fixture f;
    f.addHostileEntries();
    const QByteArray file = CsvExport::period(f.dm.Daten);

    TempDatabase other;
    TConnection connection;
    connection.Open(other.file());
    std::array<QString, 8> wochentage;
    wochentage.fill(u"50,00"_s); // the file's surcharges win
    // If the 50,00 were used for any entry, the comparison at the end would fail, as the stored
    // surcharges are 0,00 and 25,00.
    const TEntryImport::Preview preview =
        TEntryImport::preview(connection, TEntryImport::readCsv(file), {wochentage, {}, {}});
    QCOMPARE(preview.refused.size(), size_t(0));
    // The name is "=Nacht" again, without the apostrophe that Calc shows before it.
    QCOMPARE(preview.newCategories, QStringList({u"Büro"_s, u"=Nacht"_s, u"Team; \"A\""_s}));
    TEntryWriter entries(connection);
    TEntryImport::write(entries, preview);
    QCOMPARE(Fixture::entries(other), Fixture::entries(f.db));
}

// Names that are easily changed on the way: blanks and tabs at the ends could be trimmed, and an
// apostrophe that belongs to the name could be taken for the one the export puts before formulas.
void TestCsvExport::categoryNamesComeBackExactly_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("leading tab") << u"\tEingerückt"_s;
    QTest::newRow("leading blank") << u" Vorn"_s;
    QTest::newRow("trailing blank") << u"Hinten "_s;
    QTest::newRow("formula guarded") << u"=Spät"_s;
    QTest::newRow("apostrophe of its own") << u"'Zitat"_s;
}

// Exported and imported twice: the category comes back under its own name, once.
void TestCsvExport::categoryNamesComeBackExactly() {
    QFETCH(QString, name);
    Fixture f;
    QVERIFY(f.db.exec(u"INSERT INTO Kategorien (ID, Bezeichnung, Aufschlag, Visible) "
                      u"VALUES (9, ?, '', 1)"_s,
                      {name}));
    f.dm.Kategorien.Refresh(); // the name the export looks up
    f.add(QDate(2026, 3, 2), QTime(8, 0), QTime(9, 0), u"0,00"_s, 9, QString());
    f.dm.Daten.Open();
    const QByteArray file = CsvExport::period(f.dm.Daten);

    TempDatabase other;
    TConnection connection;
    connection.Open(other.file());
    std::array<QString, 8> wochentage;
    wochentage.fill(u"0,00"_s);
    // Reads the target database anew on each call, so the second preview sees what the first
    // import wrote.
    const auto preview = [&] {
        return TEntryImport::preview(connection, TEntryImport::readCsv(file), {wochentage, {}, {}});
    };
    const TEntryImport::Preview first = preview();
    QCOMPARE(first.newCategories, QStringList{name});
    TEntryWriter entries(connection);
    TEntryImport::write(entries, first);
    const TEntryImport::Preview second = preview();
    QCOMPARE(second.newCategories, QStringList());
    // The entry is now recognised as already there and is listed under duplicates instead of rows.
    QCOMPARE(second.rows.size(), size_t(0));
    QCOMPARE(second.duplicates.size(), size_t(1));
    // group_concat joins all category names, so a second or altered category would show up in the
    // text.
    QCOMPARE(other.value(u"SELECT group_concat(Bezeichnung, '|') FROM Kategorien"_s).toString(),
             name);
    // Into the file it came from: nothing new.
    TConnection same;
    same.Open(f.db.file());
    const TEntryImport::Preview back =
        TEntryImport::preview(same, TEntryImport::readCsv(file), {wochentage, {}, {}});
    QCOMPARE(back.newCategories, QStringList());
    QCOMPARE(back.duplicates.size(), size_t(1));
}

QTEST_GUILESS_MAIN(TestCsvExport)
#include "tst_csvexport.moc"
