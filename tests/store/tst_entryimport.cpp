/*
 * Checks the import of entries from CSV files and Timewarrior exports in its two steps. Reading
 * and preview sort the lines into rows to import, refused lines, duplicates, overlaps and
 * intervals without duration, and name the categories to be made; write then stores the accepted
 * rows through the writer. Tests compare the preview first and the tables after writing, turning
 * both into short texts so that a failure can be read at once. The fixture reads the tables back
 * over its own database connection, apart from the one the import uses, so it sees just what was
 * committed.
 */
#include "../TempDatabase.h"
#include "rules/TimeArithmetic.h"
#include "store/EDatabaseError.h"
#include "store/TConnection.h"
#include "store/TEntryImport.h"

#include <QHash>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTest>

#include <tuple>

using namespace Qt::StringLiterals;

// Lets the tag mapping be a column of test data, which QTest keeps by meta type.
Q_DECLARE_METATYPE(TEntryImport::TagMapping)

namespace {

// Holds a database with two categories: Büro, visible and without a surcharge of its own, and
// Nacht, hidden and with 25 percent. The connection must be declared before the writer, which is
// built from it.
struct Fixture {
    TempDatabase db;
    TConnection connection;
    TEntryWriter writer{connection};
    std::array<QString, 8> wochentage;
    QString holidayState; // none unless a test chooses one
    int announced = 0;

    Fixture() {
        db.exec(u"INSERT INTO Kategorien (ID, Bezeichnung, Aufschlag, Visible) VALUES "
                u"(3, 'Büro', '', 1), (5, 'Nacht', '25,00', 0)"_s);
        connection.Open(db.file());
        // Counts how often a write is announced, which allOrNothing checks.
        connection.BeforeWrite = [this] {
            ++announced;
        };
        // With the other slots at 0,00, a surcharge of 50 in a result can come only from a Monday.
        wochentage.fill(u"0,00"_s);
        wochentage[2] = u"50,00"_s; // Monday
    }

    // Runs reading and preview in one go with the fixture's surcharges. The 100,00 is the
    // surcharge for holidays and has no effect while holidayState is empty.
    TEntryImport::Preview preview(const QByteArray &csv) {
        return TEntryImport::preview(connection, TEntryImport::readCsv(csv),
                                     {wochentage, holidayState, u"100,00"_s});
    }

    // "dd.MM.yyyy HH:mm-HH:mm Aufschlag Gesamt Kategorie | Bemerkungen" per entry.
    QStringList entries() {
        QStringList list;
        QSqlQuery q(db.database());
        // The left join keeps entries without a category; their name comes out empty, which leaves
        // two spaces before the bar in the text. Ordering by ID gives the order of writing.
        q.exec(u"SELECT Datum, Von, Bis, d.Aufschlag, Gesamt, k.Bezeichnung, Bemerkungen, Tag, "
               u"Monat, Jahr, Wochentag, KW FROM Daten d LEFT JOIN Kategorien k "
               u"ON k.ID = d.Kategorie ORDER BY d.ID"_s);
        while (q.next()) {
            const double datum = q.value(0).toDouble();
            const TDatumsteile teile = Datumsteile(datum);
            // The calendar fields must be the date's.
            if (q.value(7).toInt() != teile.Tag || q.value(8).toInt() != teile.Monat ||
                q.value(9).toInt() != teile.Jahr || q.value(10).toInt() != teile.Wochentag ||
                q.value(11).toInt() != KalenderWoche(datum))
                list << u"calendar fields wrong"_s;
            // The texts go into a single arg call, so a percent sign with a digit inside a remark
            // is not taken for another placeholder.
            list << u"%1 %2-%3 %4 %5 %6 | %7"_s.arg(
                dateFromValue(datum).toString(u"dd.MM.yyyy"_s),
                timeFromValue(q.value(1).toDouble()).toString(u"HH:mm"_s),
                timeFromValue(q.value(2).toDouble()).toString(u"HH:mm"_s), q.value(3).toString(),
                DauerText(q.value(4).toDouble()), q.value(5).toString(), q.value(6).toString());
        }
        return list;
    }
};

// "line reason value field fields/needed" per refused line, the parts it has; the window's
// sentences are the import dialog's test.
QStringList refusalTexts(const TEntryImport::Preview &preview) {
    using Reason = TEntryImport::Refusal::Reason;
    // A reason left out of this table would give an empty name, so a new one has to be added here
    // before a test can tell it.
    static const QHash<Reason, QString> names{{Reason::NotCsv, u"NotCsv"_s},
                                              {Reason::NoHeader, u"NoHeader"_s},
                                              {Reason::HeaderColumns, u"HeaderColumns"_s},
                                              {Reason::FieldCount, u"FieldCount"_s},
                                              {Reason::Date, u"Date"_s},
                                              {Reason::Year, u"Year"_s},
                                              {Reason::Time, u"Time"_s},
                                              {Reason::Surcharge, u"Surcharge"_s},
                                              {Reason::NegativeSurcharge, u"NegativeSurcharge"_s},
                                              {Reason::LostCharacter, u"LostCharacter"_s},
                                              {Reason::NotTimewarrior, u"NotTimewarrior"_s},
                                              {Reason::StillRunning, u"StillRunning"_s},
                                              {Reason::NoMoment, u"NoMoment"_s},
                                              {Reason::EndBeforeStart, u"EndBeforeStart"_s},
                                              {Reason::DayOrLonger, u"DayOrLonger"_s}};
    QStringList texts;
    for (const TEntryImport::Refusal &refusal : preview.refused) {
        QStringList parts{QString::number(refusal.line), names.value(refusal.reason)};
        if (!refusal.value.isEmpty())
            parts << refusal.value;
        if (!refusal.field.isEmpty())
            parts << refusal.field;
        if (refusal.needed > 0)
            parts << u"%1/%2"_s.arg(refusal.fields).arg(refusal.needed);
        texts << parts.join(u' ');
    }
    return texts;
}

// "Zeile 3: 02.03.2026 08:00-10:00" per listed line.
QStringList listedTexts(const std::vector<TEntryImport::Listed> &rows) {
    QStringList texts;
    for (const TEntryImport::Listed &row : rows)
        texts << u"Zeile %1: %2 %3-%4"_s.arg(row.line).arg(
            dateFromValue(row.datum).toString(u"dd.MM.yyyy"_s),
            timeFromValue(row.von).toString(u"HH:mm"_s),
            timeFromValue(row.bis).toString(u"HH:mm"_s));
    return texts;
}

} // namespace

// QTest calls the slot ending in _data first and then runs the slot of the same name once for each
// of its rows, each time with a fresh fixture.
class TestEntryImport : public QObject {
    Q_OBJECT

private slots:
    void refusedLines_data();
    void refusedLines();
    void rulesOfTheEditor();
    void duplicatesAreSkipped();
    void overlapsAreCounted_data();
    void overlapsAreCounted();
    void allOrNothing();
    void encodings_data();
    void encodings();
    void replacementCharacterIsNeverStored();
    void timewarriorIntervalsWithoutDuration();
    void timewarriorExport_data();
    void timewarriorExport();
};

void TestEntryImport::refusedLines_data() {
    QTest::addColumn<QByteArray>("csv");
    QTest::addColumn<int>("accepted");
    QTest::addColumn<QStringList>("refused");

    // Lower-case column names, bare line feeds and days, months or hours of one digit are all
    // accepted.
    QTest::newRow("hand-written, short form")
        << QByteArray("datum;von;bis\n2.3.2026;8:00;9:30\n") << 1 << QStringList();
    QTest::newRow("no header") << QByteArray("02.03.2026;08:00;09:00\r\n") << 0
                               << QStringList{u"1 HeaderColumns"_s};
    QTest::newRow("empty file") << QByteArray("\xEF\xBB\xBF") << 0 << QStringList{u"0 NoHeader"_s};
    QTest::newRow("every kind of bad line")
        << QByteArray("Datum;Von;Bis;Aufschlag;Bemerkungen\r\n"
                      "02.03.2026;08:00;09:00;;\"zwei\r\nZeilen\"\r\n"
                      "31.02.2026;08:00;09:00;;\r\n"
                      "03.03.2026;8 Uhr;09:00;;\r\n"
                      "03.03.2026;08:00;25:00;;\r\n"
                      "03.03.2026;08:00;09:00;viel;\r\n"
                      "04.03.2026;08:00\r\n"
                      "05.03.2026;08:00;09:00;10;ok\r\n")
        << 2
        << QStringList{u"4 Date 31.02.2026"_s, u"5 Time 8 Uhr Von"_s, u"6 Time 25:00 Bis"_s,
                       u"7 Surcharge viel"_s, u"8 FieldCount 2/3"_s};
    // No page could show them: the period page once showed an empty "Dezember 2000" instead.
    QTest::newRow("years no page shows")
        << QByteArray("Datum;Von;Bis\r\n31.12.1899;08:00;09:00\r\n01.01.1900;08:00;09:00\r\n"
                      "31.12.2999;08:00;09:00\r\n1.1.3000;08:00;09:00\r\n")
        << 2 << QStringList{u"2 Year 31.12.1899"_s, u"5 Year 01.01.3000"_s};
    // Cut to six characters, 99999999 once became 999999 %.
    QTest::newRow("surcharge beyond the limit")
        << QByteArray("Datum;Von;Bis;Aufschlag\r\n02.03.2026;08:00;09:00;99999999\r\n"
                      "02.03.2026;10:00;11:00;999,99\r\n")
        << 1 << QStringList{u"2 Surcharge 99999999"_s};
    QTest::newRow("quote left open") << QByteArray("Datum;Von;Bis\r\n02.03.2026;08:00;\"09:00\r\n")
                                     << 0 << QStringList{u"2 NotCsv"_s};
}

// Stops at the preview and writes nothing.
void TestEntryImport::refusedLines() {
    QFETCH(QByteArray, csv);
    QFETCH(int, accepted);
    QFETCH(QStringList, refused);
    Fixture f;
    const TEntryImport::Preview preview = f.preview(csv);
    QCOMPARE(refusalTexts(preview), refused);
    QCOMPARE(int(preview.rows.size()), accepted);
}

// The surcharge given in the line wins, then the category's own, then that of the holiday or
// weekday. So 4 hours on a Monday night with Nacht get 25 percent and become 05:00, while 2 hours
// without a category get Monday's 50 and become 03:00. The columns Dauer and Stunden are ignored,
// category names match without regard to case, and the apostrophe before = or + is taken off.
void TestEntryImport::rulesOfTheEditor() {
    Fixture f;
    f.holidayState = u"BY"_s;
    // 2 March 2026 is a Monday, 6 January a holiday in Bavaria.
    const TEntryImport::Preview preview =
        f.preview("Datum;Von;Bis;Aufschlag;Kategorie;Dauer;Stunden;Bemerkungen\r\n"
                  "02.03.2026;08:00;10:00;;;99:99;x;Wochentag\r\n"
                  "03.03.2026;08:00;10:00;;büro;;;Kategorie ohne eigenen\r\n"
                  "02.03.2026;22:00;02:00;;Nacht;;;eigener, über Mitternacht\r\n"
                  "04.03.2026;08:00;10:00;10;Neu;;;angegeben\r\n"
                  "04.03.2026;11:00;12:00;-5;neu;;;negativ\r\n"
                  "05.03.2026;08:00;09:00;0,00;'=Formel;;;'+49\r\n"
                  "06.01.2026;08:00;09:00;;;;;Feiertag\r\n");
    QCOMPARE(refusalTexts(preview), QStringList{u"6 NegativeSurcharge -5,00"_s});
    QCOMPARE(preview.newCategories, QStringList({u"Neu"_s, u"=Formel"_s}));
    TEntryImport::write(f.writer, preview);
    QCOMPARE(f.entries(),
             QStringList({u"02.03.2026 08:00-10:00 50,00 03:00  | Wochentag"_s,
                          u"03.03.2026 08:00-10:00 0,00 02:00 Büro | Kategorie ohne eigenen"_s,
                          u"02.03.2026 22:00-02:00 25,00 05:00 Nacht | eigener, über Mitternacht"_s,
                          u"04.03.2026 08:00-10:00 10,00 02:12 Neu | angegeben"_s,
                          u"05.03.2026 08:00-09:00 0,00 01:00 =Formel | +49"_s,
                          u"06.01.2026 08:00-09:00 100,00 02:00  | Feiertag"_s}));
    // Büro and the two new categories are visible; Nacht stays hidden.
    QCOMPARE(f.db.value(u"SELECT count(*) FROM Kategorien WHERE Visible = 1"_s).toInt(), 3);
}

void TestEntryImport::duplicatesAreSkipped() {
    Fixture f;
    const QByteArray csv = "Datum;Von;Bis;Kategorie\r\n"
                           "02.03.2026;08:00;10:00;Büro\r\n"
                           "02.03.2026;08:00;10:00;Büro\r\n"
                           "02.03.2026;08:00;10:00;\r\n"
                           "02.03.2026;08:00;10:00;Neu\r\n"
                           "02.03.2026;08:00;10:00;NEU\r\n";
    TEntryImport::Preview preview = f.preview(csv);
    QCOMPARE(preview.rows.size(), size_t(3));
    QCOMPARE(listedTexts(preview.duplicates), QStringList({u"Zeile 3: 02.03.2026 08:00-10:00"_s,
                                                           u"Zeile 6: 02.03.2026 08:00-10:00"_s}));
    TEntryImport::write(f.writer, preview);

    preview = f.preview(csv);
    QCOMPARE(preview.rows.size(), size_t(0));
    QCOMPARE(preview.duplicates.size(), size_t(5));
    QVERIFY(preview.newCategories.isEmpty());
}

// Entries that merely touch do not overlap: 06:00 to 08:00 fits exactly between the two stored
// ones. An end before the start lies on the next day, so the entry of 28 February runs until 22:30
// on 1 March and meets the stored night for half an hour.
void TestEntryImport::overlapsAreCounted_data() {
    QTest::addColumn<QByteArray>("lines");
    QTest::addColumn<QStringList>("overlaps"); // "line: other line or 0, other's day and times"
    // Stored: 02.03.2026 08:00–12:00 and 01.03.2026 22:00–06:00.
    QTest::newRow("none") << QByteArray("02.03.2026;12:00;13:00\r\n"
                                        "02.03.2026;06:00;08:00\r\n")
                          << QStringList();
    QTest::newRow("a stored entry") << QByteArray("02.03.2026;11:00;13:00\r\n")
                                    << QStringList{u"2: 0 02.03.2026 08:00-12:00"_s};
    QTest::newRow("the night before") << QByteArray("02.03.2026;05:00;07:00\r\n")
                                      << QStringList{u"2: 0 01.03.2026 22:00-06:00"_s};
    QTest::newRow("into the next day") << QByteArray("28.02.2026;23:00;22:30\r\n")
                                       << QStringList{u"2: 0 01.03.2026 22:00-06:00"_s};
    QTest::newRow("each other, both counted")
        << QByteArray("05.03.2026;08:00;10:00\r\n"
                      "05.03.2026;09:00;11:00\r\n"
                      "05.03.2026;11:00;12:00\r\n")
        << QStringList{u"2: 3 05.03.2026 09:00-11:00"_s, u"3: 2 05.03.2026 08:00-10:00"_s};
}

void TestEntryImport::overlapsAreCounted() {
    QFETCH(QByteArray, lines);
    QFETCH(QStringList, overlaps);
    Fixture f;
    for (const auto &[day, from, to] :
         {std::tuple(2, QTime(8, 0), QTime(12, 0)), std::tuple(1, QTime(22, 0), QTime(6, 0))})
        QVERIFY(f.db.exec(
            u"INSERT INTO Daten (Datum, Von, Bis) VALUES (?, ?, ?)"_s,
            {valueFromDate(QDate(2026, 3, day)), valueFromTime(from), valueFromTime(to)}));
    const TEntryImport::Preview preview = f.preview("Datum;Von;Bis\r\n" + lines);
    QStringList found;
    for (const TEntryImport::Overlap &overlap : preview.overlaps)
        found << u"%1: %2 %3"_s.arg(overlap.row.line)
                     .arg(overlap.otherLine)
                     .arg(listedTexts({{0, overlap.otherDatum, overlap.otherVon, overlap.otherBis}})
                              .constFirst()
                              .mid(9));
    QCOMPARE(found, overlaps);
    // Importable anyway.
    QCOMPARE(preview.rows.size(), size_t(lines.count('\n')));
}

void TestEntryImport::allOrNothing() {
    Fixture f;
    // The trigger makes the database refuse the second entry, which the preview cannot foresee, so
    // the failure comes in the middle of the write.
    QVERIFY(f.db.exec(u"CREATE TRIGGER refuse BEFORE INSERT ON Daten WHEN NEW.Bemerkungen = "
                      u"'kaputt' BEGIN SELECT RAISE(ABORT, 'nein'); END"_s));
    const TEntryImport::Preview preview = f.preview("Datum;Von;Bis;Kategorie;Bemerkungen\r\n"
                                                    "02.03.2026;08:00;10:00;Neu;gut\r\n"
                                                    "03.03.2026;08:00;10:00;;kaputt\r\n");
    QCOMPARE(preview.rows.size(), size_t(2));
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, TEntryImport::write(f.writer, preview));
    // The write is announced once for the whole import, not once per entry, and also when it fails
    // later.
    QCOMPARE(f.announced, 1);
    QCOMPARE(f.db.value(u"SELECT count(*) FROM Daten"_s).toInt(), 0);
    QCOMPARE(f.db.value(u"SELECT count(*) FROM Kategorien"_s).toInt(), 2);
    // The connection is usable again.
    QVERIFY(f.db.exec(u"DROP TRIGGER refuse"_s));
    // The same preview can be written again because the failed attempt left the tables as they
    // were, without the category Neu.
    TEntryImport::write(f.writer, preview);
    QCOMPARE(f.db.value(u"SELECT count(*) FROM Daten"_s).toInt(), 2);
}

void TestEntryImport::encodings_data() {
    QTest::addColumn<QByteArray>("remark");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("windows1252");
    QTest::newRow("UTF-8") << QByteArray("M\xC3\xBCllabfuhr \xE2\x82\xAC") << u"Müllabfuhr €"_s
                           << false;
    QTest::newRow("UTF-8 with byte order mark")
        << QByteArray("\xEF\xBB\xBFM\xC3\xBCll") << u"Müll"_s << false;
    // The literal is split after \xDF because the letter e that follows is a hexadecimal digit and
    // would be read as part of the escape.
    QTest::newRow("Latin-1") << QByteArray("Gr\xFC\xDF"
                                           "e aus K\xF6ln")
                             << u"Grüße aus Köln"_s << true;
    QTest::newRow("Windows-1252 beyond Latin-1")
        << QByteArray("\x84Z\xFCrich\x93 \x96 5 \x80") << u"„Zürich“ – 5 €"_s << true;
}

// What many German spreadsheets write is read as what they meant, never as U+FFFD.
void TestEntryImport::encodings() {
    QFETCH(QByteArray, remark);
    QFETCH(QString, stored);
    QFETCH(bool, windows1252);
    Fixture f;
    // The byte order mark belongs at the start of the file.
    const bool bom = remark.startsWith("\xEF\xBB\xBF");
    const QByteArray file = (bom ? QByteArray("\xEF\xBB\xBF") : QByteArray()) +
                            "Datum;Von;Bis;Bemerkungen\r\n02.03.2026;08:00;10:00;" +
                            (bom ? remark.mid(3) : remark) + "\r\n";
    const TEntryImport::Preview preview = f.preview(file);
    QCOMPARE(preview.windows1252, windows1252);
    QCOMPARE(refusalTexts(preview), QStringList());
    TEntryImport::write(f.writer, preview);
    // No condition is needed, as the import stored the single row of the table.
    QCOMPARE(f.db.value(u"SELECT Bemerkungen FROM Daten"_s).toString(), stored);
}

// A file that holds U+FFFD lost a character before it was written: the line is refused.
void TestEntryImport::replacementCharacterIsNeverStored() {
    // The character is lost once in a remark and once in a category name. Both lines are refused,
    // and the category is not made either.
    Fixture f;
    const TEntryImport::Preview preview =
        f.preview("Datum;Von;Bis;Kategorie;Bemerkungen\r\n"
                  "02.03.2026;08:00;10:00;;M\xEF\xBF\xBDllabfuhr\r\n"
                  "03.03.2026;08:00;10:00;K\xEF\xBF\xBDln;\r\n"
                  "04.03.2026;08:00;10:00;;gut\r\n");
    QCOMPARE(preview.rows.size(), size_t(1));
    QCOMPARE(preview.newCategories, QStringList());
    QCOMPARE(refusalTexts(preview), QStringList({u"2 LostCharacter"_s, u"3 LostCharacter"_s}));
    TEntryImport::write(f.writer, preview);
    QCOMPARE(f.db.value(u"SELECT COUNT(*) FROM Daten WHERE instr(Bemerkungen, char(65533)) > 0"_s)
                 .toInt(),
             0);
    QCOMPARE(f.db.value(u"SELECT COUNT(*) FROM Daten"_s).toInt(), 1);
}

// An interval begun and ended within a minute would be an entry of 0:00: it is skipped and
// listed, and a category only it names is not made.
void TestEntryImport::timewarriorIntervalsWithoutDuration() {
    const QByteArray exported =
        "[\n"
        "{\"id\":3,\"start\":\"20260302T080000Z\",\"end\":\"20260302T080000Z\","
        "\"tags\":[\"Null\"]},\n"
        "{\"id\":2,\"start\":\"20260302T090010Z\",\"end\":\"20260302T090050Z\","
        "\"tags\":[\"Null\"]},\n"
        "{\"id\":1,\"start\":\"20260302T100000Z\",\"end\":\"20260302T110000Z\","
        "\"tags\":[\"Büro\"]}\n"
        "]\n";
    Fixture f;
    // Tags become categories here, so "Null" would be a new one if its two intervals were not
    // skipped.
    const TEntryImport::Read read =
        TEntryImport::readTimewarrior(exported, TEntryImport::TagMapping::FirstTag);
    const TEntryImport::Preview preview =
        TEntryImport::preview(f.connection, read, {f.wochentage, {}, {}});
    QCOMPARE(preview.rows.size(), size_t(1));
    QCOMPARE(preview.withoutDuration.size(), size_t(2));
    QCOMPARE(preview.withoutDuration[0].line, 2);
    QCOMPARE(preview.withoutDuration[1].line, 3);
    QCOMPARE(preview.withoutDuration[1].von, preview.withoutDuration[1].bis);
    QCOMPARE(preview.newCategories, QStringList());
    TEntryImport::write(f.writer, preview);
    QCOMPARE(f.db.value(u"SELECT COUNT(*) FROM Kategorien WHERE Bezeichnung = 'Null'"_s).toInt(),
             0);
    QCOMPARE(f.db.value(u"SELECT COUNT(*) FROM Daten"_s).toInt(), 1);
}

// 08:12 to 16:30 is 498 minutes, and Monday's 50 percent makes it 747, or 12:27. The night has 165
// minutes; with 25 percent from Nacht that is 206.25, shown as 03:26, and without a category it
// stays 02:45. Tags that do not become the category go into the remark.
void TestEntryImport::timewarriorExport_data() {
    QTest::addColumn<TEntryImport::TagMapping>("mapping");
    QTest::addColumn<QStringList>("entries");
    const QString first = u"02.03.2026 08:12-16:30 50,00 12:27 "_s;
    QTest::newRow("first tag") << TEntryImport::TagMapping::FirstTag
                               << QStringList{first + u"Büro | Notiz; \"zitiert\"\nTags: Kunde X"_s,
                                              u"03.03.2026 22:30-01:15 25,00 03:26 Nacht | "_s,
                                              u"09.03.2026 09:00-10:00 50,00 01:30  | "_s};
    QTest::newRow("all tags") << TEntryImport::TagMapping::AllTags
                              << QStringList{first + u"Büro, Kunde X | Notiz; \"zitiert\""_s,
                                             u"03.03.2026 22:30-01:15 25,00 03:26 Nacht | "_s,
                                             u"09.03.2026 09:00-10:00 50,00 01:30  | "_s};
    QTest::newRow("no category") << TEntryImport::TagMapping::None
                                 << QStringList{
                                        first + u" | Notiz; \"zitiert\"\nTags: Büro, Kunde X"_s,
                                        u"03.03.2026 22:30-01:15 0,00 02:45  | Tags: nacht"_s,
                                        u"09.03.2026 09:00-10:00 50,00 01:30  | "_s};
}

void TestEntryImport::timewarriorExport() {
    QFETCH(TEntryImport::TagMapping, mapping);
    QFETCH(QStringList, entries);
    const QString timew = QStandardPaths::findExecutable(u"timew"_s);
    QVERIFY2(!timew.isEmpty(), "timewarrior is not installed");
    QTemporaryDir store;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points timew at a temporary directory, so the records of whoever runs the test are neither
    // read nor changed.
    environment.insert(u"TIMEWARRIORDB"_s, store.path());
    const auto run = [&](const QStringList &arguments) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(timew, arguments + QStringList{u":yes"_s});
        process.waitForFinished(30000);
        return process.readAllStandardOutput();
    };
    run({u"track"_s, u"2026-03-02T08:12"_s, u"-"_s, u"2026-03-02T16:30"_s, u"Büro"_s,
         u"Kunde X"_s});
    // @1 is the latest interval, so the note has to be added before the next one is tracked.
    run({u"annotate"_s, u"@1"_s, u"Notiz; \"zitiert\""_s});
    run({u"track"_s, u"2026-03-03T22:30"_s, u"-"_s, u"2026-03-04T01:15"_s, u"nacht"_s});
    run({u"track"_s, u"2026-03-05T08:00"_s, u"-"_s, u"2026-03-06T09:00"_s, u"lang"_s});
    run({u"track"_s, u"2026-03-09T09:00"_s, u"-"_s, u"2026-03-09T10:00"_s});
    run({u"start"_s, u"2026-03-10T08:00"_s, u"offen"_s});
    const QByteArray exported = run({u"export"_s});
    // Each interval is one JSON object. Checking for five here shows a failed timew call before
    // the import is judged, since run does not look at exit codes.
    QVERIFY2(exported.count('{') == 5, exported.constData());

    Fixture f;
    const TEntryImport::Preview preview = TEntryImport::preview(
        f.connection, TEntryImport::readTimewarrior(exported, mapping), {f.wochentage, {}, {}});
    QCOMPARE(refusalTexts(preview), QStringList({u"4 DayOrLonger"_s, u"6 StillRunning"_s}));
    TEntryImport::write(f.writer, preview);
    QCOMPARE(f.entries(), entries);
}

// The Q_OBJECT class above is declared in a source file, so its moc output has to be included
// below.
QTEST_GUILESS_MAIN(TestEntryImport)
#include "tst_entryimport.moc"
