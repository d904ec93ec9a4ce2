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

namespace {

// A database with one entry, 02.03.2026 08:00–12:00, and the category "Büro".
struct Fixture {
    TempDatabase db;
    TConnection connection;
    std::array<QString, 8> wochentage;

    Fixture() {
        db.exec(u"INSERT INTO Kategorien (ID, Bezeichnung, Aufschlag, Visible) VALUES "
                u"(3, 'Büro', '', 1)"_s);
        db.exec(u"INSERT INTO Daten (Datum, Von, Bis) VALUES (?, ?, ?)"_s,
                {valueFromDate(QDate(2026, 3, 2)), valueFromTime(QTime(8, 0)),
                 valueFromTime(QTime(12, 0))});
        connection.Open(db.file());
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
    const QDateTime moment(QDate(2026, 3, 3), QTime(8, 0), Qt::UTC);
    const QString at = moment.toLocalTime().toString(u"dd.MM.yyyy HH:mm"_s);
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
    QVERIFY(dialog.Importieren->isEnabled());
    QTimer::singleShot(0, &dialog, [&dialog] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(f.db.value(u"SELECT COUNT(*) FROM Daten"_s).toInt(), 1);
}

QTEST_MAIN(TestImportDialog)
#include "tst_importdialog.moc"
