/*
 * Checks the German texts that TImportDialog builds from an import preview, and that Escape leaves
 * the database alone. Fixture supplies a small database; its preview method runs what readCsv or
 * readTimewarrior has read against that database, and summaryText turns the result into the lines
 * compared here. Refusals are also tested one by one through refusalText, without a file or a
 * database.
 */
#include "../TempDatabase.h"
#include "editors/TImportDialog.h"
#include "store/TConnection.h"
#include "store/TEntryImport.h"
#include "rules/TimeArithmetic.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

// Needed for a data table column of this type, since QTest stores the values by their meta type.
Q_DECLARE_METATYPE(TEntryImport::Refusal)

namespace {

// A database with one entry, 02.03.2026 08:00–12:00, and the category "Büro".
struct Fixture {
    TempDatabase db;
    // Declared after db, so it is destroyed first and the connection is gone before its database.
    TConnection connection;
    std::array<QString, 8> wochentage;

    Fixture() {
        db.exec(u"INSERT INTO Kategorien (ID, Bezeichnung, Aufschlag, Visible) VALUES "
                u"(3, 'Büro', '', 1)"_s);
        db.exec(u"INSERT INTO Daten (Datum, Von, Bis) VALUES (?, ?, ?)"_s,
                {valueFromDate(QDate(2026, 3, 2)), valueFromTime(QTime(8, 0)),
                 valueFromTime(QTime(12, 0))});
        connection.Open(db.file());
        // Sets all weekday surcharges to zero, so that the weekday adds nothing to the imported
        // entries.
        wochentage.fill(u"0,00"_s);
    }

    TEntryImport::Preview preview(const TEntryImport::Read &read) {
        return TEntryImport::preview(connection, read, {wochentage, {}, {}});
    }
};

} // namespace

// The import's preview as the user reads it: every line that is skipped, overlaps or is
// refused, with its date and times and why, and how the file was read.
class TestImportDialog : public QObject {
    Q_OBJECT

private slots:
    void namesEveryLine();
    void saysHowTheFileWasRead_data();
    void saysHowTheFileWasRead();
    void intervalsWithoutDurationAreListed();
    void escapeImportsNothing();
    void refusalTexts_data();
    void refusalTexts();
};

void TestImportDialog::namesEveryLine() {
    Fixture f;
    const TEntryImport::Preview preview =
        f.preview(TEntryImport::readCsv("Datum;Von;Bis;Kategorie\r\n"
                                        "02.03.2026;08:00;12:00;\r\n"
                                        "02.03.2026;11:00;13:00;Neu\r\n"
                                        "05.03.2026;08:00;10:00;\r\n"
                                        "05.03.2026;09:00;11:00;Neu\r\n"
                                        "xx;08:00;10:00;\r\n"));
    QCOMPARE(TImportDialog::summaryText(preview),
             u"3 Einträge werden übernommen.\n"
             u"1 Eintrag ist schon vorhanden und wird übersprungen:\n"
             u"Zeile 2: 02.03.2026 08:00–12:00\n"
             u"3 Einträge überschneiden sich mit vorhandenen oder untereinander; sie werden "
             u"trotzdem übernommen:\n"
             u"Zeile 3: 02.03.2026 11:00–13:00 überschneidet sich mit dem Eintrag vom 02.03.2026 "
             u"08:00–12:00\n"
             u"Zeile 4: 05.03.2026 08:00–10:00 überschneidet sich mit Zeile 5 (05.03.2026 "
             u"09:00–11:00)\n"
             u"Zeile 5: 05.03.2026 09:00–11:00 überschneidet sich mit Zeile 4 (05.03.2026 "
             u"08:00–10:00)\n"
             u"Neue Kategorie wird angelegt: Neu\n"
             u"1 Zeile wird abgelehnt:\n"
             u"Zeile 6: Das Datum 'xx' ist ungültig (erwartet TT.MM.JJJJ)."_s);
}

void TestImportDialog::saysHowTheFileWasRead_data() {
    QTest::addColumn<QByteArray>("remarks");
    QTest::addColumn<QString>("note"); // empty: none
    const QString read = u"Die Datei ist nicht in UTF-8 geschrieben und wurde als Windows-1252 "
                         u"gelesen, wie viele Tabellenprogramme CSV-Dateien speichern. Bitte "
                         u"prüfen Sie Umlaute und Sonderzeichen"_s;
    QTest::newRow("UTF-8") << QByteArray("M\xC3\xBCllabfuhr") << QString();
    QTest::newRow("Windows-1252, an umlaut to check")
        << QByteArray("Ablage\r\n03.03.2026;08:00;09:00;M\xFCllabfuhr")
        << read + u", z. B. Zeile 3: „Müllabfuhr“."_s;
    QTest::newRow("Windows-1252, nothing beyond ASCII taken")
        << QByteArray("Ablage\r\n3.3.;08:00;09:00;M\xFCllabfuhr") << read + u'.';
}

void TestImportDialog::saysHowTheFileWasRead() {
    QFETCH(QByteArray, remarks);
    QFETCH(QString, note);
    Fixture f;
    const TEntryImport::Preview preview = f.preview(TEntryImport::readCsv(
        "Datum;Von;Bis;Bemerkungen\r\n02.03.2026;14:00;15:00;" + remarks + "\r\n"));
    const QStringList lines = TImportDialog::summaryText(preview).split(u'\n');
    // Compares two truth values, so a missing note fails as well as an unwanted one. The note is
    // expected second, after the count of entries; the size check guards the access to lines[1].
    QCOMPARE(lines.size() > 1 && lines[1].startsWith(u"Die Datei ist nicht"_s), !note.isEmpty());
    if (!note.isEmpty())
        QCOMPARE(lines[1], note);
}

void TestImportDialog::intervalsWithoutDurationAreListed() {
    Fixture f;
    const QByteArray exported =
        "[\n"
        R"({"id":2,"start":"20260303T080000Z","end":"20260303T080000Z","tags":["Null"]},)"
        "\n"
        R"({"id":1,"start":"20260303T100000Z","end":"20260303T110000Z","tags":["Neu"]})"
        "\n]\n";
    const TEntryImport::Preview preview =
        f.preview(TEntryImport::readTimewarrior(exported, TEntryImport::TagMapping::FirstTag));
    // The export gives UTC and the summary local time. Converting the expected text the same way
    // keeps the test independent of the machine's time zone.
    const QDateTime moment(QDate(2026, 3, 3), QTime(8, 0), Qt::UTC);
    const QString at = moment.toLocalTime().toString(u"dd.MM.yyyy HH:mm"_s);
    // The end is printed without its date: right(5) cuts "HH:mm" out of the same formatted moment.
    QCOMPARE(TImportDialog::summaryText(preview),
             u"1 Eintrag wird übernommen.\n"
             u"1 Intervall dauert keine Minute (0:00) und wird übersprungen:\n"
             u"Zeile 2: %1–%2\n"
             u"Neue Kategorie wird angelegt: Neu"_s.arg(at, at.right(5)));
}

void TestImportDialog::escapeImportsNothing() {
    Fixture f;
    TImportDialog dialog(u"e.csv"_s, false, [&f](TEntryImport::TagMapping) {
        return f.preview(TEntryImport::readCsv("Datum;Von;Bis\r\n03.03.2026;08:00;09:00\r\n"));
    });
    // There is something to import, so an unchanged table afterwards is due to Escape and not to
    // an empty preview.
    QVERIFY(dialog.Importieren->isEnabled());
    // exec blocks until the dialog ends, so the key press is queued beforehand and delivered by
    // the dialog's own event loop.
    QTimer::singleShot(0, &dialog, [&dialog] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    // The one row is the entry that Fixture inserted.
    QCOMPARE(f.db.value(u"SELECT COUNT(*) FROM Daten"_s).toInt(), 1);
}

void TestImportDialog::refusalTexts_data() {
    using Reason = TEntryImport::Refusal::Reason;
    QTest::addColumn<TEntryImport::Refusal>("refusal");
    QTest::addColumn<QString>("text");
    // Taking a Refusal parameter allows the braced lists below; a braced list cannot be streamed
    // into a row directly.
    const auto row = [](const char *name, TEntryImport::Refusal refusal, const QString &text) {
        QTest::newRow(name) << refusal << text;
    };
    row("quote left open", {2, Reason::NotCsv},
        u"Zeile 2: Ein Feld in Anführungszeichen wird nicht geschlossen."_s);
    row("empty file", {0, Reason::NoHeader}, u"Die Datei enthält keine Kopfzeile."_s);
    row("header", {1, Reason::HeaderColumns},
        u"Zeile 1: Die Kopfzeile braucht die Spalten Datum, Von und Bis (getrennt durch ';')."_s);
    // The two numbers are the fields found and the fields the header requires, in that order.
    row("fields", {8, Reason::FieldCount, {}, {}, 2, 3},
        u"Zeile 8: Die Zeile hat 2 Felder, die Kopfzeile verlangt mindestens 3."_s);
    row("date", {4, Reason::Date, u"31.02.2026"_s},
        u"Zeile 4: Das Datum '31.02.2026' ist ungültig (erwartet TT.MM.JJJJ)."_s);
    // The second text names the column, which tells a wrong start from a wrong end.
    row("time", {5, Reason::Time, u"8 Uhr"_s, u"Von"_s},
        u"Zeile 5: Die Uhrzeit '8 Uhr' bei Von ist ungültig (erwartet HH:MM)."_s);
    row("year no page shows", {2, Reason::Year, u"31.12.1899"_s},
        u"Zeile 2: Das Datum 31.12.1899 liegt außerhalb der Jahre 1900 bis 2999, die die "
        u"Übersichten zeigen."_s);
    // The editor's words, the whole text quoted.
    row("surcharge", {7, Reason::Surcharge, u"viel"_s},
        u"Zeile 7: \u201Eviel\u201C ist kein Aufschlag (Feld \u201EAufschlag\u201C). Bitte eine "
        u"Zahl eingeben, z. B. 25 oder 12,5."_s);
    // Same reason as the row before: the text itself decides whether the message says "no number"
    // or "too large".
    row("surcharge beyond the limit", {2, Reason::Surcharge, u"99999999"_s},
        u"Zeile 2: \u201E99999999\u201C ist zu groß für einen Aufschlag (Feld "
        u"\u201EAufschlag\u201C). "
        u"Ein Aufschlag beträgt höchstens 999,99 %."_s);
    row("negative surcharge", {6, Reason::NegativeSurcharge, u"-5,00"_s},
        u"Zeile 6: Ein negativer Aufschlag (-5,00) kann nicht berechnet werden."_s);
    // The replacement character stands where a character was already lost before the import, so
    // the user is asked to correct the file.
    row("lost character", {2, Reason::LostCharacter},
        u"Zeile 2: Die Zeile enthält das Ersatzzeichen „\uFFFD“ für ein Zeichen, das nicht mehr "
        u"lesbar ist; bitte berichtigen Sie die Datei."_s);
    row("no Timewarrior export", {0, Reason::NotTimewarrior},
        u"Die Datei ist kein Timewarrior-Export (eine JSON-Liste von Intervallen)."_s);
    row("running", {6, Reason::StillRunning},
        u"Zeile 6: Das Intervall läuft noch; es hat kein Ende."_s);
    row("no moment", {3, Reason::NoMoment}, u"Zeile 3: Beginn oder Ende ist kein Zeitpunkt."_s);
    row("end before start", {3, Reason::EndBeforeStart},
        u"Zeile 3: Das Ende liegt vor dem Beginn."_s);
    row("a day or longer", {4, Reason::DayOrLonger},
        u"Zeile 4: Das Intervall dauert 24 Stunden oder länger; ein Eintrag umfasst höchstens 24 "
        u"Stunden."_s);
}

void TestImportDialog::refusalTexts() {
    QFETCH(TEntryImport::Refusal, refusal);
    QFETCH(QString, text);
    // Compares the full text, so a change of wording in the dialog has to be made in the rows as
    // well.
    QCOMPARE(TImportDialog::refusalText(refusal), text);
}

QTEST_MAIN(TestImportDialog)
#include "tst_importdialog.moc"
