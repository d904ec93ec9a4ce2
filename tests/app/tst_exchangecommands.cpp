/*
 * Runs the whole program on a temporary database and clicks the export and import buttons of its
 * pages. Program fills the database, builds TProgram and replaces the three dialog hooks of
 * TExchangeCommands with lambdas, so the tests stand in for the user. A test sets savePath,
 * openPath or answer before the click, because the hooks read them while the click is handled.
 * Afterwards it looks at the suggested name, the preview text, the written file and the tables.
 * Each test builds its own Program, so rows and recorded names do not carry over.
 */
#include "../FixedClock.h"
#include "../ModalWatcher.h"
#include "../SettingsScopes.h"
#include "../TempDatabase.h"
#include "app/TExchangeCommands.h"
#include "app/TMainForm.h"
#include "app/TProgram.h"
#include "editors/TImportDialog.h"
#include "rules/TimeArithmetic.h"
#include "store/CsvExport.h"
#include "store/TDM.h"
#include "store/TSettings.h"
#include "views/TAccountOverview.h"
#include "views/TLawOverview.h"
#include "views/TPayrollOverview.h"
#include "views/TPeriodOverview.h"
#include "views/TSettlementOverview.h"
#include "widgets/PVOfficeButton.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The program on a database with two entries of this month, its file dialogs answered from
// the test.
struct Program {
    // Order of declaration matters: members die in reverse, so the program goes before the clock,
    // the database, the files and the settings it was started with.
    SettingsScopes settings;
    QTemporaryDir files;
    TempDatabase db;
    SettableClock clock;
    // Taken once while the fixture is built. A test that moves clock.now later leaves this date,
    // and the stored rows made from it, where they were.
    const QDate today = clock.now.date();
    std::unique_ptr<TProgram> program;
    TDM *dm = nullptr;
    TMainForm *form = nullptr;
    // The name last proposed to the save dialog. It stays empty until the hook is called, which
    // lets a test prove that no file was asked for.
    QString suggested;
    // An empty path stands for a cancelled save dialog, as with QFileDialog.
    QString savePath;
    QString openPath;
    QString previewText;
    // What the user does in the import preview: true accepts, false cancels. Tests replace it to
    // cancel or to change a choice in the dialog first.
    std::function<bool(TImportDialog &)> answer = [](TImportDialog &) {
        return true;
    };

    Program() {
        // The path and the rows below have to be in place before TProgram is built, because it
        // starts on them.
        TSettings::setDbPath(db.folder());
        // The month is stored as an index from zero, so March goes in as 2, while the years go in
        // as text.
        db.exec(u"UPDATE Ansicht SET DeckAnzeige = 1, DeckMonat = ?, DeckJahr = ?, "
                u"AbrechAnzeige = 1, AbrechJahr = ?"_s,
                {today.month() - 1, QString::number(today.year()), QString::number(today.year())});
        // The one category of the fixture. Its fixed ID lets a test pick out newly created ones
        // with ID > 3.
        db.exec(u"INSERT INTO Kategorien (ID, Bezeichnung, Visible) VALUES (3, 'Büro', 1)"_s);
        // Times are fractions of a day: 0.25 to 0.5 is 06:00 to 12:00, and the total of 0.25 is
        // six hours. Days 1 and 2 exist in whatever month the clock stands. The remark ="x";y
        // holds an equals sign, quotes and the separator on purpose, to try the quoting of the CSV
        // file.
        for (int day : {1, 2})
            db.exec(u"INSERT INTO Daten (Datum, Von, Bis, Gesamt, KW, Tag, Monat, Jahr, "
                    u"Wochentag, Aufschlag, Kategorie, Bemerkungen) "
                    u"VALUES (?, 0.25, 0.5, 0.25, 1, ?, ?, ?, 1, '0,00', 3, '=\"x\";y')"_s,
                    {valueFromDate(QDate(today.year(), today.month(), day)), day, today.month(),
                     today.year()});
        program = std::make_unique<TProgram>(clock.clock());
        dm = &program->dm();
        form = &program->mainForm();
        TExchangeCommands &exchange = program->exchange();
        // The hooks capture this, so a Program must stay where it was built and may not be copied
        // or moved.
        exchange.saveFileName = [this](QWidget *, const QString &name) {
            suggested = name;
            return savePath;
        };
        exchange.openFileName = [this](QWidget *) {
            return openPath;
        };
        // The preview is recorded before answer runs, so previewText is the summary as first
        // shown, even if answer changes a choice.
        exchange.confirm = [this](TImportDialog &dialog) {
            previewText = dialog.Summary->toPlainText();
            return answer(dialog);
        };
        form->show();
        QCoreApplication::processEvents();
    }

    // A missing file and an empty one both give an empty array; tests that care about the
    // difference ask for the file's existence.
    QByteArray saved() {
        QFile file(savePath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Puts an import file in the temporary folder and makes it the one the open dialog returns.
    // The QFile closes on return, so the contents are on disk before the click that reads them.
    void offer(const QByteArray &contents, const QString &name) {
        openPath = files.filePath(name);
        QFile file(openPath);
        file.open(QIODevice::WriteOnly);
        file.write(contents);
    }

    // Counts in the table itself, not in the program's loaded rows, which may cover less or be
    // stale.
    int entries() { return db.value(u"SELECT count(*) FROM Daten"_s).toInt(); }
};

} // namespace

class TestExchangeCommands : public QObject {
    Q_OBJECT

private slots:
    void periodExportWritesWhatThePageShows();
    void settlementExportWritesWhatThePageShows();
    void accountExportWritesWhatThePageShows();
    void accountExportWithoutAccount();
    void payrollExportWritesWhatThePageShows();
    void lawExportWritesWhatThePageShows();
    void importPreviewCountsLawFindings();
    void unwritableFileIsReported();
    void importAfterThePreview();
    void cancelledPreviewWritesNothing();
    void timewarriorTagChoice();
    void failedImportKeepsNothing();
};

void TestExchangeCommands::periodExportWritesWhatThePageShows() {
    Program p;
    p.savePath = p.files.filePath(u"zeitraum.csv"_s);
    QTest::mouseClick(p.form->TabSheet2->ExportButton, Qt::LeftButton);
    const QByteArray file = p.saved();
    // The comparison with the writer shows that the page exports the loaded rows; the next two
    // checks look at the text itself.
    QCOMPARE(file, CsvExport::period(p.dm->Daten));
    // The remark ="x";y comes out as "'=""x"";y": an apostrophe keeps a spreadsheet from reading a
    // formula, inner quotes are doubled, and the outer quotes protect the semicolon.
    QVERIFY(file.contains("\"'=\"\"x\"\";y\""));
    // A heading line and two entries, each ended by CRLF.
    QCOMPARE(file.count("\r\n"), 3);
    QVERIFY2(p.suggested.endsWith(u"%1.csv"_s.arg(p.today.year())), qPrintable(p.suggested));

    // A year typed but not refreshed names no file of rows it does not hold.
    p.form->TabSheet2->Edit1->setText(u"1999"_s);
    // This page names the file after the rows it holds. The account and payroll pages behave
    // differently: they apply a typed year before they export.
    QTest::mouseClick(p.form->TabSheet2->ExportButton, Qt::LeftButton);
    QVERIFY2(p.suggested.endsWith(u"%1.csv"_s.arg(p.today.year())), qPrintable(p.suggested));
}

void TestExchangeCommands::settlementExportWritesWhatThePageShows() {
    Program p;
    p.form->PVOfficeButton88Click();
    p.savePath = p.files.filePath(u"abrechnung.csv"_s);
    QTest::mouseClick(p.form->TabSheet1->ExportButton, Qt::LeftButton);
    QCOMPARE(p.saved(), CsvExport::settlement(p.dm->Abrechnung));
    // Two entries of six hours make 12:00, followed by the same sum as a decimal number with a
    // comma.
    QVERIFY(p.saved().contains(";12:00;\"12,00\"\r\n"));
}

// 3 March 2025 is a Monday: two days of eight hours against one entry of 9:30.
void TestExchangeCommands::accountExportWritesWhatThePageShows() {
    Program p;
    QVERIFY(p.db.exec(u"INSERT INTO Daten (Datum, Von, Bis, Gesamt, KW, Tag, Monat, Jahr, "
                      u"Wochentag, Aufschlag) VALUES (?, ?, ?, ?, 10, 3, 3, 2025, 2, '0,00')"_s,
                      {valueFromDate(QDate(2025, 3, 3)), 8.0 / 24, 17.5 / 24, 9.5 / 24}));
    // The row went in by SQL, past the program, so the account has to be told to drop what it
    // knows before its settings are read.
    p.dm->Account.invalidate();
    AccountSettings settings = p.dm->Account.settings();
    // The account begins on the day of the entry, so the rows of the fixture and earlier days do
    // not weigh in.
    settings.firstDay = QDate(2025, 3, 3);
    p.dm->Account.store(settings);
    // With the clock on Tuesday the 4th, the target covers two days rather than the whole week.
    p.clock.now = QDateTime(QDate(2025, 3, 4), QTime(12, 0));
    TAccountOverview &page = *p.form->TabSheet3;
    page.ModeBox->setCurrentIndex(TAccountOverview::Woechentlich);
    // The page is first loaded with another year, so an export that ignored the field would yield
    // 1999 and fail below.
    page.YearEdit->setText(u"1999"_s);
    page.refresh();
    page.YearEdit->setText(u"2025"_s); // typed, not refreshed: exporting applies it first
    p.savePath = p.files.filePath(u"konto.csv"_s);
    QTest::mouseClick(page.ExportButton, Qt::LeftButton);
    const QByteArray file = p.saved();
    // The first three bytes are the UTF-8 byte order mark. The hex escape ends at the Z, which is
    // no hex digit.
    QVERIFY2(file.startsWith("\xEF\xBB\xBFZeitraum;Soll;Soll Stunden;Ist;Ist Stunden;"),
             file.constData());
    // Two days of eight hours are 16:00 of target. With 9:30 worked, 9:30 − 16:00 leaves −6:30,
    // written again as −6,50: every amount stands once as hours and minutes and once as a decimal.
    QVERIFY2(file.contains(";16:00;\"16,00\";09:30;\"9,50\";00:00;\"0,00\";-06:30;\"-6,50\";"
                           "-06:30;\"-6,50\"\r\n"),
             file.constData());
    QVERIFY2(p.suggested.endsWith(u"Arbeitszeitkonto 2025 (wöchentlich).csv"_s),
             qPrintable(p.suggested));
}

// Without an account there is nothing to export: told, and no file is asked for.
void TestExchangeCommands::accountExportWithoutAccount() {
    Program p;
    TAccountOverview &page = *p.form->TabSheet3;
    page.refresh();
    p.savePath = p.files.filePath(u"konto.csv"_s);
    // Has to exist before the click, because a modal message keeps the click from returning until
    // it is closed.
    ModalWatcher watcher;
    QTest::mouseClick(page.ExportButton, Qt::LeftButton);
    QCOMPARE(watcher.texts.size(), 1);
    QVERIFY2(watcher.texts[0].startsWith(TAccountOverview::noAccountText()),
             qPrintable(watcher.texts[0]));
    // The hook records a name before it returns a path, so an empty name means it was not called.
    QVERIFY(p.suggested.isEmpty());
    QVERIFY(!QFileInfo::exists(p.savePath));
}

// 2 March 2025 is a Sunday: its night into Monday.
void TestExchangeCommands::payrollExportWritesWhatThePageShows() {
    Program p;
    // The end, 06:00, is smaller than the start, 22:00: the entry runs past midnight and is filed
    // under the Sunday on which it begins.
    QVERIFY(p.db.exec(u"INSERT INTO Daten (Datum, Von, Bis, Gesamt, KW, Tag, Monat, Jahr, "
                      u"Wochentag, Aufschlag) VALUES (?, ?, ?, ?, 9, 2, 3, 2025, 1, '0,00')"_s,
                      {valueFromDate(QDate(2025, 3, 2)), 22.0 / 24, 6.0 / 24, 8.0 / 24}));
    TPayrollOverview &page = *p.form->TabSheet4;
    page.YearEdit->setText(u"2025"_s);
    // Index 2 is March, since the box counts from zero.
    page.MonthBox->setCurrentIndex(2);
    page.refresh();
    p.savePath = p.files.filePath(u"zuschlaege.csv"_s);
    QTest::mouseClick(page.ExportButton, Qt::LeftButton);
    const QByteArray file = p.saved();
    QCOMPARE(file, CsvExport::payroll(page.Bands));
    // The hours from midnight to 04:00 earn the 40 % night rate, hence 4:00. The Sunday rate
    // covers the two hours before midnight and, as the shift began on Sunday, the same four after
    // it: 2 + 4 = 6:00.
    QVERIFY2(file.contains("\r\nNacht 40 %;04:00;\"4,00\";\r\nSonntag 50 %;06:00;\"6,00\";\r\n"),
             file.constData());
    QVERIFY2(p.suggested.endsWith(u"Zuschläge März 2025.csv"_s), qPrintable(p.suggested));
    // A year typed and not yet shown applies before the export.
    page.YearEdit->setText(u"1999"_s);
    QTest::mouseClick(page.ExportButton, Qt::LeftButton);
    QVERIFY2(p.suggested.endsWith(u"Zuschläge März 1999.csv"_s), qPrintable(p.suggested));
    // A band without hours stays in the file with zeros, and the zeros show that the rows were
    // reloaded along with the name.
    QVERIFY2(p.saved().contains("\r\nNacht 40 %;00:00;\"0,00\";\r\n"), p.saved().constData());
}

// 10:15 on 3 March 2025, and 9:30 of rest before the 4th.
void TestExchangeCommands::lawExportWritesWhatThePageShows() {
    Program p;
    // Hours of the day, divided by 24 when stored. On the 3rd 5:00 + 5:15 make 10:15 with a break
    // of 0:30, and from 17:45 to 03:15 on the 4th are 9:30 of rest. Gesamt is stored as 0, so the
    // expected 10:15 can come from the start and end times but not from that column.
    for (const auto &[day, von, bis] :
         {std::tuple{3, 7.0, 12.0}, std::tuple{3, 12.5, 17.75}, std::tuple{4, 3.25, 4.0}})
        QVERIFY(p.db.exec(u"INSERT INTO Daten (Datum, Von, Bis, Gesamt, KW, Tag, Monat, Jahr, "
                          u"Wochentag, Aufschlag) VALUES (?, ?, ?, 0, 10, ?, 3, 2025, 2, '0,00')"_s,
                          {valueFromDate(QDate(2025, 3, day)), von / 24, bis / 24, day}));
    TLawOverview &page = *p.form->TabSheet5;
    page.showPeriod(TLawOverview::Monatlich, 2025, 3);
    p.savePath = p.files.filePath(u"arbzg.csv"_s);
    QTest::mouseClick(page.ExportButton, Qt::LeftButton);
    const QByteArray file = p.saved();
    QCOMPARE(file, CsvExport::law(page.Befunde));
    // The mark is a literal of its own because a hex escape takes in every hex digit that follows,
    // and the D and a of Datum are such digits.
    QCOMPARE(file, QByteArray("\xEF\xBB\xBF"
                              "Datum;Paragraph;Regel;Wert;Grenze\r\n"
                              "03.03.2025;§ 3;Arbeit am Tag;10:15;höchstens 10:00\r\n"
                              "03.03.2025;§ 4;Pausen;0:30;mindestens 0:45\r\n"
                              "04.03.2025;§ 5;Ruhezeit;9:30;mindestens 11:00\r\n"));
    QVERIFY2(p.suggested.endsWith(u"Arbeitszeitgesetz März 2025.csv"_s), qPrintable(p.suggested));
    // Cancelled in the file dialog: nothing is written.
    p.savePath.clear();
    // The file of the first export has to go, or its mere presence would look like a second one.
    QFile::remove(p.files.filePath(u"arbzg.csv"_s));
    QTest::mouseClick(page.ExportButton, Qt::LeftButton);
    QVERIFY(!QFile::exists(p.files.filePath(u"arbzg.csv"_s)));
}

void TestExchangeCommands::unwritableFileIsReported() {
    Program p;
    // The folder fehlt does not exist, and opening a QFile for writing creates no folders, so the
    // write must fail.
    p.savePath = p.files.filePath(u"fehlt/zeitraum.csv"_s);
    ModalWatcher watcher;
    QTest::mouseClick(p.form->TabSheet2->ExportButton, Qt::LeftButton);
    QCOMPARE(watcher.texts.size(), 1);
    QVERIFY2(watcher.texts[0].contains(u"kann nicht geschrieben werden"_s),
             qPrintable(watcher.texts[0]));
}

void TestExchangeCommands::importAfterThePreview() {
    Program p;
    const QString day = QDate(p.today.year(), p.today.month(), 1).toString(u"dd.MM.yyyy"_s);
    // Three cases in one file: the first line repeats the stored entry of that day, the second is
    // new, and the third repeats the second, so duplicates inside the file are skipped as well.
    p.offer(u"Datum;Von;Bis;Kategorie\r\n%1;06:00;12:00;Büro\r\n%1;13:00;14:00;Neu\r\n"
            u"%1;13:00;14:00;Neu\r\n"_s.arg(day)
                .toUtf8(),
            u"einträge.csv"_s);
    ModalWatcher watcher;
    QTest::mouseClick(p.form->TabSheet2->ImportButton, Qt::LeftButton);
    QCOMPARE(p.previewText, u"1 Eintrag wird übernommen.\n"
                            u"2 Einträge sind schon vorhanden und werden übersprungen:\n"
                            u"Zeile 2: %1 06:00–12:00\n"
                            u"Zeile 4: %1 13:00–14:00\n"
                            u"Neue Kategorie wird angelegt: Neu"_s.arg(day));
    QCOMPARE(watcher.texts, QStringList({u"1 Eintrag wurde importiert."_s}));
    QCOMPARE(p.entries(), 3);
    // The new category can be chosen at once, and the page shows the entry.
    QCOMPARE(p.form->TabSheet2->ComboBox4->itemText(2), u"Neu"_s);
    QCOMPARE(p.form->TabSheet1->ComboBox6->itemText(2), u"Neu"_s);
    // Asks the program's loaded rows, not the table: they must have been read again after the
    // import.
    QCOMPARE(p.dm->Daten.RecordCount(), 3);
}

// Stored: 06:00-12:00 on 1 and 2 March 2026. On the 3rd 10:30, with 30 minutes of breaks after
// 6:30 of work.
void TestExchangeCommands::importPreviewCountsLawFindings() {
    Program p;
    const QByteArray file = "Datum;Von;Bis\r\n03.03.2026;06:00;12:30\r\n03.03.2026;13:00;17:00\r\n";
    p.offer(file, u"einträge.csv"_s);
    // Cancelling each time keeps the stored rows at two, so the previews do not influence one
    // another.
    p.answer = [](TImportDialog &) {
        return false;
    };
    QTest::mouseClick(p.form->TabSheet2->ImportButton, Qt::LeftButton);
    // Without the setting switched on below, the same file gives no word about the law.
    QCOMPARE(p.previewText, u"2 Einträge werden übernommen."_s);

    QVERIFY(p.db.exec(u"UPDATE Arbeitszeitkonto SET ArbZGPruefen = 1"_s));
    // The flag was changed by SQL, so the account has to read its settings again.
    p.dm->Account.invalidate();
    QTest::mouseClick(p.form->TabSheet2->ImportButton, Qt::LeftButton);
    // The three findings: 10:30 of work is over ten hours, a break of 0:30 is short of the 0:45
    // due after nine hours, and 06:00 to 12:30 is more than six hours without a break.
    QCOMPARE(p.previewText, u"2 Einträge werden übernommen.\nArbeitszeitgesetz: 3 Befunde an den "
                            u"Tagen der neuen Einträge (Seite „Arbeitszeitgesetz“)."_s);
    // The stored days count too: 1 March until 23:30 leaves 6:30 of rest before the 2nd.
    p.offer("Datum;Von;Bis\r\n01.03.2026;20:00;23:30\r\n", u"abend.csv"_s);
    QTest::mouseClick(p.form->TabSheet2->ImportButton, Qt::LeftButton);
    QCOMPARE(p.previewText, u"1 Eintrag wird übernommen.\nArbeitszeitgesetz: 1 Befund an den "
                            u"Tagen der neuen Einträge (Seite „Arbeitszeitgesetz“)."_s);
    QCOMPARE(p.entries(), 2);
}

void TestExchangeCommands::cancelledPreviewWritesNothing() {
    Program p;
    p.offer("Datum;Von;Bis;Kategorie\r\n01.03.2026;06:00;12:00;Neu\r\n", u"e.csv"_s);
    p.answer = [](TImportDialog &) {
        return false;
    };
    QTest::mouseClick(p.form->TabSheet2->ImportButton, Qt::LeftButton);
    QCOMPARE(p.entries(), 2);
    // The file names an unknown category. A count still at 1 shows that the preview announces it
    // without creating it.
    QCOMPARE(p.db.value(u"SELECT count(*) FROM Kategorien"_s).toInt(), 1);
}

void TestExchangeCommands::timewarriorTagChoice() {
    Program p;
    p.offer(R"([
{"id":1,"start":"20260302T081200Z","end":"20260302T093000Z","tags":["Büro","Kunde"]}
])",
            u"timew.json"_s);
    QStringList texts;
    // Reads the summary before and after the choice, so the dialog has to rewrite it at once when
    // the box changes.
    p.answer = [&texts](TImportDialog &dialog) {
        texts << dialog.Summary->toPlainText();
        dialog.TagMapping->setCurrentIndex(1);
        texts << dialog.Summary->toPlainText();
        return true;
    };
    ModalWatcher watcher;
    QTest::mouseClick(p.form->TabSheet2->ImportButton, Qt::LeftButton);
    // The interval lies in the stored entry of 2 March, 06:00–12:00.
    const auto local = [](const QString &utc) {
        QDateTime moment = QDateTime::fromString(utc, u"yyyyMMdd'T'HHmmss"_s);
        moment.setTimeSpec(Qt::UTC);
        return moment.toLocalTime().toString(u"HH:mm"_s);
    };
    const QString overlap =
        u"1 Eintrag überschneidet sich mit einem vorhandenen oder einem anderen der Datei; er "
        u"wird trotzdem übernommen:\nZeile 2: 02.03.2026 %1–%2 überschneidet sich mit dem "
        u"Eintrag vom 02.03.2026 06:00–12:00"_s.arg(local(u"20260302T081200"_s),
                                                    local(u"20260302T093000"_s));
    // At first no new category is announced. After the choice both tags, joined by a comma, form
    // the name of one new category.
    QCOMPARE(texts, QStringList({u"1 Eintrag wird übernommen.\n"_s + overlap,
                                 u"1 Eintrag wird übernommen.\n"_s + overlap +
                                     u"\nNeue Kategorie wird angelegt: Büro, Kunde"_s}));
    QCOMPARE(p.db.value(u"SELECT Bezeichnung FROM Kategorien WHERE ID > 3"_s).toString(),
             u"Büro, Kunde"_s);
}

void TestExchangeCommands::failedImportKeepsNothing() {
    Program p;
    // The trigger refuses every new row in Daten but leaves Kategorien alone, so the import fails
    // at the entry, not at its category.
    QVERIFY(p.db.exec(u"CREATE TRIGGER refuse BEFORE INSERT ON Daten "
                      u"BEGIN SELECT RAISE(ABORT, 'nein'); END"_s));
    p.offer("Datum;Von;Bis;Kategorie\r\n01.03.2026;06:00;12:00;Neu\r\n", u"e.csv"_s);
    ModalWatcher watcher;
    QTest::mouseClick(p.form->TabSheet2->ImportButton, Qt::LeftButton);
    QCOMPARE(watcher.texts.size(), 1);
    QVERIFY2(watcher.texts[0].contains(u"es wurde nichts übernommen"_s),
             qPrintable(watcher.texts[0]));
    QCOMPARE(p.entries(), 2);
    // Neither table may keep a part of the failed import: a new category must vanish together with
    // the refused entry.
    QCOMPARE(p.db.value(u"SELECT count(*) FROM Kategorien"_s).toInt(), 1);
    // The category list of the page still has its two items and does not offer Neu.
    QCOMPARE(p.form->TabSheet2->ComboBox4->count(), 2);
}

// The class is declared in a .cpp file, so its generated meta-object code is included below; QTest
// finds the slots through it.
QTEST_MAIN(TestExchangeCommands)
#include "tst_exchangecommands.moc"
