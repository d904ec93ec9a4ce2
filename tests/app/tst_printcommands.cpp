/*
 * Prints the period and settlement reports through the views' button handlers into PDF files, then
 * judges the result from outside: words and their positions, paper size, fonts, pixels, document
 * names and the files left in the folder. Tests that print build a fresh Pages, which stores a few
 * entries, stands in for the print dialog and records what the program handed to it. The usual
 * path is to show a view, which refreshes its rows, click its print button, read the PDF back and
 * look words up by their line. The startup slot has to run before the others, because month names
 * and the documents folder depend on the locale and environment it sets.
 */
#include "../reliability/ScopedMount.h"
#include "../views/EntryFixture.h"
#include "../reports/PdfText.h"
#include "reports/TPRNForm.h"
#include "reports/TPdfFile.h"
#include "app/PrintSystem.h"
#include "app/TPrintCommands.h"
#include "reports/LineWrap.h"
#include "views/TDBMemo.h"
#include "views/TPeriodOverview.h"
#include "views/TSettlementOverview.h"
#include "views/ViewControls.h"
#include "widgets/PVDBGrid.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QPlainTextDocumentLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextLayout>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Height of one line of a printed row in millimetres: 22 units at 96 to the inch, about 5.82 mm. A
// row with five lines of remarks is therefore expected to be about 29.1 mm high.
constexpr double detailHeight = 22 * 25.4 / 96;
// Millimetres, far below the 5.82 mm of a line, so words whose boxes differ slightly still count
// as one line while neighbouring lines stay apart.
constexpr double tolerance = 0.3;

// The lines the memo's own text layout shows on screen, wrapped lines one by one; a line break
// at the very end opens no line of its own.
int shownLines(const QPlainTextEdit &memo) {
    // A QTextDocument without text still has one block, which the loop would count as a line, so
    // empty text has to leave here with 0.
    if (memo.toPlainText().isEmpty())
        return 0;
    const QTextDocument &document = *memo.document();
    document.documentLayout()->documentSize(); // lays out every block
    // Counting needs finished layouts: a block that has not been laid out reports no lines, and
    // wrapped text would then count as a single line.
    int lines = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines += std::max(block.layout()->lineCount(), 1);
    // Text ending in a break has an empty last block. "Eins\nZwei\n" has three blocks and gives 3
    // - 1 = 2; "\n\nEins\n\n" has five and gives 4, so one trailing line is dropped, not the whole
    // run of them.
    if (lines > 1 && document.lastBlock().text().isEmpty())
        --lines;
    return lines;
}

// The two pages on one data module, with the print commands printing to a PDF file instead of
// asking the print dialog.
struct Pages : EntryFixture {
    TPRNForm PRNForm;
    TPeriodOverview period{dm};
    TSettlementOverview settlement{dm};
    // Has to stay below the form and the two views and relies on dm of the base class: members are
    // constructed in declaration order, and this one takes references or values from objects that
    // must exist by then.
    TPrintCommands commands{dm, PRNForm, period, settlement};

    // Declared before file, whose initialiser asks it for a path. The folder goes away with the
    // struct, so each Pages starts with an empty one.
    QTemporaryDir dir;
    QString file = dir.filePath(u"print.pdf"_s);
    bool confirm = true;
    // Counts cancelled dialogs too, so 0 means the program never got as far as asking.
    int dialogs = 0;
    // Not owned. It is the printer the program passed in, which tests compare with the printers of
    // the reports in PRNForm and ask for its document name after the print.
    QPrinter *dialogPrinter = nullptr;
    QPageLayout::Orientation openedWith = QPageLayout::Portrait;
    int openedCopies = 0;
    QString offeredFile;
    // What the dialog stand-in sets, like a user would: -1 leaves it.
    int chooseOrientation = -1;
    // Stays in force for later prints of the same Pages; a test that wants to see what the program
    // kept sets it back to -1 first.
    int chooseCopies = -1;

    // Filled by read(). The position checks below take the boxes as millimetres from the top left
    // corner of the paper.
    std::vector<PdfText::Page> pages;
    QString error;

    // The expected sums rest on these entries. March 2026 holds 8 + 2.5 + 17 = 27.5 hours, the
    // year 2026 holds 31.5, both years together 32.5, and category 3 in March 2.5 + 17 = 19.5.
    // Adding or changing an entry here shifts sums and row counts in several data tables.
    Pages() {
        // The category arguments of the show functions are positions in these boxes, not ids: 0
        // prints as ALLE, 1 is Büro and 2 is Baustelle, in the order appended here. The entries
        // below carry the ids 3 and 8 instead.
        for (auto [name, id] : {std::pair(u"Büro"_s, u"3"_s), std::pair(u"Baustelle"_s, u"8"_s)}) {
            appendCategory(*period.ComboBox4, period.ComboBox5, name, id);
            appendCategory(*settlement.ComboBox6, settlement.ComboBox7, name, id);
        }
        add(QDate(2026, 3, 2), 8);
        add(QDate(2026, 3, 2), 2.5, 3, 0.75);
        // Third record of March 2026 in the order the view lists them; tests reach it with
        // setRecNo(3), to delete it or to show its remarks.
        add(QDate(2026, 3, 3), 17, 3);
        add(QDate(2026, 4, 1), 4, 8);
        add(QDate(2025, 3, 2), 1);

        // The lambda keeps a pointer to this struct, so a Pages has to stay where it was built. It
        // first records the printer as offered and only then plays the user.
        commands.printDialog = [this](QPrinter &printer, QWidget *) {
            ++dialogs;
            dialogPrinter = &printer;
            openedWith = printer.pageLayout().orientation();
            openedCopies = printer.copyCount();
            offeredFile = printer.outputFileName();
            // Leaves before the output format and file name are set, so after a cancel the printer
            // is as the program prepared it.
            if (!confirm)
                return false;
            // Format and file name are set on each confirmed dialog, which overrides the name the
            // program offered; offeredFile has kept that one.
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(file);
            if (chooseOrientation >= 0)
                printer.setPageOrientation(QPageLayout::Orientation(chooseOrientation));
            if (chooseCopies >= 0)
                printer.setCopyCount(chooseCopies);
            return true;
        };
    }

    // Sets the filters the way a user would and refreshes last, once they are complete. Mode 0 is
    // a day, 1 a month, 2 a year; tests pass an empty QDate where the mode does not look at the
    // day.
    void showPeriod(int mode, QDate day, int month, const QString &year, int category = 0) {
        period.ComboBox2->setCurrentIndex(mode);
        period.applyModeRule();
        period.setDay(day);
        // Months are passed as 1 to 12 while the box counts from 0, so March, 3, selects index 2.
        period.ComboBox3->setCurrentIndex(month - 1);
        period.Edit1->setText(year);
        period.ComboBox4->setCurrentIndex(category);
        period.PVOfficeButton13Click();
    }

    // Mode 0 is weekly, 1 monthly, 2 yearly. The button click at the end does the refresh, so the
    // fields have to be filled before it. A category of -1 leaves the box without a selection.
    void showSettlement(int mode, const QString &year, int category = 0) {
        settlement.ComboBox1->setCurrentIndex(mode);
        settlement.applyModeRule();
        settlement.Edit2->setText(year);
        settlement.ComboBox6->setCurrentIndex(category);
        settlement.PVOfficeButton11Click();
    }

    bool read() { return PdfText::read(file, &pages, &error); }

    // Changes the remarks of each entry on that day, straight in the database and past the views.
    // Tests call it before showPeriod, whose refresh then loads the new text.
    void setRemarks(QDate day, const QString &remarks) {
        db.exec(u"UPDATE Daten SET Bemerkungen = ? WHERE Datum = ?"_s,
                {remarks, valueFromDate(day)});
    }
};

// The words on the line of the first word spelled first, left to right, joined by blanks.
QString lineOf(const PdfText::Page &page, const QString &first) {
    // Takes the first word that matches exactly. Punctuation belongs to the word, so callers ask
    // for "Summe:" with its colon.
    const auto anchor = std::find_if(page.words.begin(), page.words.end(),
                                     [&](const PdfText::Word &word) { return word.text == first; });
    // Without the word the result is a null string, which fails the caller's comparison with the
    // expected line instead of dereferencing the end iterator.
    if (anchor == page.words.end())
        return QString();
    std::vector<PdfText::Word> line;
    // Collects over the full width of the page, so whatever else is printed at that height joins
    // the result. Comparing a title with its line thus also shows that nothing stands beside it.
    for (const PdfText::Word &word : page.words)
        if (std::abs(word.box.bottom() - anchor->box.bottom()) < tolerance)
            line.push_back(word);
    // Words need not arrive in reading order, so they are put in order by their left edges before
    // joining.
    std::sort(line.begin(), line.end(), [](const PdfText::Word &a, const PdfText::Word &b) {
        return a.box.left() < b.box.left();
    });
    QStringList texts;
    for (const PdfText::Word &word : line)
        texts.append(word.text);
    return texts.join(u' ');
}

// Width and height in points of the first page, as poppler's pdfinfo reads them.
QSizeF pageSize(const QString &file) {
    QProcess process;
    process.start(u"pdfinfo"_s, {file});
    // A missing program, more than 30 seconds and a failing exit code all give the default QSizeF,
    // whose isEmpty() is true.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QSizeF();
    static const QRegularExpression size(uR"(Page size:\s+([\d.]+) x ([\d.]+) pts)"_s);
    // Takes the two numbers from a line such as "Page size: 595.28 x 841.89 pts"; output without
    // such a line gives the same empty size as a failed run.
    const QRegularExpressionMatch match = size.match(QString::fromUtf8(process.readAll()));
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble())
                            : QSizeF();
}

// Counts whole words only, so 0 proves that a column title is absent and 1 that it is printed
// once.
int countOf(const PdfText::Page &page, const QString &text) {
    return int(std::count_if(page.words.begin(), page.words.end(),
                             [&](const PdfText::Word &word) { return word.text == text; }));
}

} // namespace

// Qt Test runs the private slots in declaration order, with initTestCase before the tests. A slot
// ending in _data fills a table, and the slot of the same name without that ending runs once per
// row, fetching the columns by name. A test function takes part only if it is declared as a slot
// here.
class TestPrintCommands : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void periodTitle_data();
    void periodTitle();
    void titleAndRowsFromTheLastRefresh_data();
    void titleAndRowsFromTheLastRefresh();
    void settlementTitleAndCategory_data();
    void settlementTitleAndCategory();
    void sumIsTheTotalText_data();
    void sumIsTheTotalText();
    void sumOfThePrintedRows_data();
    void sumOfThePrintedRows();
    void layoutMenuDecidesTheOrientation_data();
    void layoutMenuDecidesTheOrientation();
    void dialogChoicesStayWithTheirReport();
    void cancelledDialogPrintsNothing_data();
    void cancelledDialogPrintsNothing();
    void noCategorySelectedPrintsNothing();
    void unwritablePdfFileIsReported_data();
    void unwritablePdfFileIsReported();
    void progressWindowCancelsAfterTheCurrentPage();
    void separatorsFollowTheRemarksMemo_data();
    void separatorsFollowTheRemarksMemo();
    void memoAndPrintCountTheSameLines_data();
    void memoAndPrintCountTheSameLines();
    void printDialogOffersFileButNoSelection();
    void pdfFileName_data();
    void pdfFileName();
    void pdfThroughThePrintDialog_data();
    void pdfThroughThePrintDialog();
    void nextPdfGoesToTheFolderOfTheLast();
    void printSystemRefusalIsGerman_data();
    void printSystemRefusalIsGerman();
    void refusedJobIsReported();

private:
    // A member rather than a local of initTestCase, because HOME points into this folder for the
    // rest of the run and the folder is deleted with the object.
    QTemporaryDir mHome;
    QString mDocuments;
};

void TestPrintCommands::initTestCase() {
    // The expected texts contain German month names such as März, so they must not depend on the
    // language of the machine.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // A home of its own, so the documents folder the PDF goes to is known and empty.
    QVERIFY(mHome.isValid());
    qputenv("HOME", QFile::encodeName(mHome.path()));
    // On Unix QStandardPaths looks under this folder for a file that can place the documents
    // folder elsewhere. Setting HOME alone would leave a developer's own setting in force and
    // could send the PDFs into their real documents.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(mHome.filePath(u".config"_s)));
    mDocuments = mHome.filePath(u"Documents"_s);
    QVERIFY(QDir().mkpath(mDocuments));
    // When initTestCase fails Qt Test skips the tests, so nothing is printed into a documents
    // folder other than the temporary one.
    QCOMPARE(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), mDocuments);
}

void TestPrintCommands::periodTitle_data() {
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QDate>("day");
    QTest::addColumn<int>("month");
    QTest::addColumn<QString>("year");
    QTest::addColumn<QString>("title");

    // The fields a mode does not use hold misleading values: the day rows carry month 12 and year
    // 2031, the month rows a day in 2024. A title built from the wrong field shows up at once.
    for (const bool landscape : {false, true}) {
        const char *layout = landscape ? "landscape" : "portrait";
        QTest::addRow("%s, day", layout) << landscape << 0 << QDate(2026, 3, 2) << 12 << u"2031"_s
                                         << u"Tagesübersicht: 02.03.2026"_s;
        QTest::addRow("%s, month", layout) << landscape << 1 << QDate(2024, 1, 9) << 3 << u"2026"_s
                                           << u"Monatsübersicht: März 2026"_s;
        QTest::addRow("%s, year", layout)
            << landscape << 2 << QDate(2024, 1, 9) << 7 << u"2025"_s << u"Jahresübersicht: 2025"_s;
    }
    // Day and month have to keep their leading zeros, 01.04.2026 and not 1.4.2026.
    QTest::addRow("day with a one-digit day and month")
        << false << 0 << QDate(2026, 4, 1) << 1 << u"2026"_s << u"Tagesübersicht: 01.04.2026"_s;
}

void TestPrintCommands::periodTitle() {
    QFETCH(bool, landscape);
    QFETCH(int, mode);
    QFETCH(QDate, day);
    QFETCH(int, month);
    QFETCH(QString, year);
    QFETCH(QString, title);

    Pages p;
    (landscape ? p.period.mitBemerkungenQuerformat1 : p.period.StandardHochformat1)->trigger();
    p.showPeriod(mode, day, month, year);
    p.commands.PVOfficeButton3Click();
    QVERIFY2(p.read(), qPrintable(p.error));
    QCOMPARE(p.pages.size(), std::size_t(1));
    // Looks the line up by the title's first word, for example "Tagesübersicht:", and compares the
    // whole line.
    QCOMPARE(lineOf(p.pages[0], title.section(u' ', 0, 0)), title);
    QCOMPARE(p.dialogPrinter->docName(), title);
}

void TestPrintCommands::titleAndRowsFromTheLastRefresh_data() {
    QTest::addColumn<bool>("settlementPage");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("row"); // the first word of each printed row
    QTest::addColumn<QString>("line");
    // 2025 holds a single entry of one hour, on 2 March, which falls in calendar week 9. One row
    // and a sum of 01:00 therefore identify the refreshed year; with 2026 the numbers would
    // differ.
    QTest::newRow("period") << false << u"Jahresübersicht: 2025"_s << u"02.03.2025"_s
                            << u"02.03.2025"_s;
    QTest::newRow("settlement") << true << u"Wochenabrechnung für das Jahr 2025"_s
                                << u"Kalenderwoche:"_s << u"Kalenderwoche: 9 01:00"_s;
}

// Filters changed without a refresh (a year typed, a category chosen by the program) do not
// reach the print: title, category line and rows all belong to the last refresh.
void TestPrintCommands::titleAndRowsFromTheLastRefresh() {
    QFETCH(bool, settlementPage);
    QFETCH(QString, title);
    QFETCH(QString, row);
    QFETCH(QString, line);

    Pages p;
    if (settlementPage) {
        // Refreshes for 2025 with category ALLE, then changes year and category without a refresh.
        // If the print read the fields again, it would show 2026 and Büro.
        p.showSettlement(0, u"2025"_s);
        p.settlement.Edit2->setText(u"2026"_s);
        p.settlement.ComboBox6->setCurrentIndex(1);
        p.commands.PVOfficeButton7Click();
    } else {
        // The same for the period view: the year field and the mode change after the refresh, so a
        // print that read them would be titled as a month of 2026.
        p.showPeriod(2, {}, 1, u"2025"_s);
        p.period.Edit1->setText(u"2026"_s);
        p.period.ComboBox2->setCurrentIndex(1);
        p.commands.PVOfficeButton3Click();
    }
    QVERIFY2(p.read(), qPrintable(p.error));
    const PdfText::Page &page = p.pages[0];
    QCOMPARE(lineOf(page, title.section(u' ', 0, 0)), title);
    QCOMPARE(p.dialogPrinter->docName(), title);
    QCOMPARE(countOf(page, row), 1);
    // Only the start is compared, since a period row goes on after its date with further columns.
    QVERIFY2(lineOf(page, row).startsWith(line), qPrintable(lineOf(page, row)));
    QCOMPARE(lineOf(page, u"Summe:"_s), u"Summe: 01:00"_s);
    if (settlementPage)
        QCOMPARE(lineOf(page, u"Kategorie:"_s), u"Kategorie: ALLE"_s);
}

void TestPrintCommands::settlementTitleAndCategory_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("year");
    QTest::addColumn<int>("category");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("categoryLine");

    QTest::newRow("weekly, all") << 0 << u"2026"_s << 0 << u"Wochenabrechnung für das Jahr 2026"_s
                                 << u"Kategorie: ALLE"_s;
    // Büro has no entry in 2025, so this row also covers a settlement without any rows: title and
    // category line are still printed.
    QTest::newRow("weekly, a category")
        << 0 << u"2025"_s << 1 << u"Wochenabrechnung für das Jahr 2025"_s << u"Kategorie: Büro"_s;
    QTest::newRow("monthly, all") << 1 << u"2026"_s << 0 << u"Monatsabrechnung für das Jahr 2026"_s
                                  << u"Kategorie: ALLE"_s;
    QTest::newRow("monthly, a category")
        << 1 << u"2026"_s << 2 << u"Monatsabrechnung für das Jahr 2026"_s
        << u"Kategorie: Baustelle"_s;
    QTest::newRow("yearly carries no year")
        << 2 << u"2026"_s << 0 << u"Jahresabrechnungen"_s << u"Kategorie: ALLE"_s;
    // 2031 must not appear: the yearly settlement ignores the year field.
    QTest::newRow("yearly, a category")
        << 2 << u"2031"_s << 1 << u"Jahresabrechnungen"_s << u"Kategorie: Büro"_s;
}

void TestPrintCommands::settlementTitleAndCategory() {
    QFETCH(int, mode);
    QFETCH(QString, year);
    QFETCH(int, category);
    QFETCH(QString, title);
    QFETCH(QString, categoryLine);

    Pages p;
    p.showSettlement(mode, year, category);
    p.commands.PVOfficeButton7Click();
    QVERIFY2(p.read(), qPrintable(p.error));
    QCOMPARE(p.pages.size(), std::size_t(1));
    QCOMPARE(lineOf(p.pages[0], title.section(u' ', 0, 0)), title);
    QCOMPARE(lineOf(p.pages[0], u"Kategorie:"_s), categoryLine);
    // Settlements go to QuickRep2 in each mode; the period view uses the other two reports.
    QCOMPARE(p.dialogPrinter, &p.PRNForm.QuickRep2.printer());
    QCOMPARE(p.dialogPrinter->docName(), title);
}

void TestPrintCommands::sumIsTheTotalText_data() {
    QTest::addColumn<bool>("settlementPage");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("year");
    QTest::addColumn<int>("category");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("total");

    // 8 + 2.5 + 17 hours make 27:30; the hours have to run on past 24 instead of starting again at
    // 03:30.
    QTest::newRow("period, month beyond 24 hours")
        << false << 1 << u"2026"_s << 0 << 3 << u"27:30"_s;
    // Büro has the 2.5 and the 17 hours in March, two rows and 19:30.
    QTest::newRow("period, month of a category") << false << 1 << u"2026"_s << 1 << 2 << u"19:30"_s;
    QTest::newRow("period, nothing found") << false << 1 << u"2030"_s << 0 << 0 << u"00:00"_s;
    // 2 and 3 March 2026 share a calendar week and 1 April lies in a later one, so three dates
    // give two rows with 27.5 + 4 = 31.5 hours.
    QTest::newRow("settlement, weekly") << true << 0 << u"2026"_s << 0 << 2 << u"31:30"_s;
    // One row for 2025 and one for 2026, 1 + 31.5 = 32.5 hours, although the year field says 2026.
    QTest::newRow("settlement, yearly") << true << 2 << u"2026"_s << 0 << 2 << u"32:30"_s;
    QTest::newRow("settlement, nothing found") << true << 1 << u"2030"_s << 0 << 0 << u"00:00"_s;
}

// After a refresh the sum line equals the page's total text; a view without rows still
// prints its page.
void TestPrintCommands::sumIsTheTotalText() {
    QFETCH(bool, settlementPage);
    QFETCH(int, mode);
    QFETCH(QString, year);
    QFETCH(int, category);
    QFETCH(int, rows);
    QFETCH(QString, total);

    Pages p;
    QLabel *label = settlementPage ? p.settlement.Label7 : p.period.Label3;
    if (settlementPage) {
        p.showSettlement(mode, year, category);
        // Checks the row count of the view before printing, so a wrong refresh is told apart from
        // a wrong print.
        QCOMPARE(p.dm.Abrechnung.RecordCount(), rows);
        p.commands.PVOfficeButton7Click();
    } else {
        p.showPeriod(mode, {}, 3, year, category);
        QCOMPARE(p.dm.Daten.RecordCount(), rows);
        p.commands.PVOfficeButton3Click();
    }
    QCOMPARE(label->text(), total);
    QVERIFY2(p.read(), qPrintable(p.error));
    QCOMPARE(p.pages.size(), std::size_t(1));
    QCOMPARE(lineOf(p.pages[0], u"Summe:"_s), u"Summe: "_s + label->text());
    // The column title and the page label each appear once, also when there are no rows: the empty
    // report still has its header and footer.
    QCOMPARE(countOf(p.pages[0], u"Gesamt"_s), 1);
    QCOMPARE(countOf(p.pages[0], u"Seite:"_s), 1);
}

void TestPrintCommands::sumOfThePrintedRows_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("sum");
    QTest::addColumn<int>("rows");
    // March 2026: 08:00, 02:30 and 17:00.
    QTest::newRow("entry deleted") << u"delete"_s << u"10:30"_s << 2;
    QTest::newRow("change cancelled") << u"edit"_s << u"27:30"_s << 3;
    QTest::newRow("new entry cancelled") << u"append"_s << u"27:30"_s << 3;
    QTest::newRow("landscape, entry deleted") << u"delete landscape"_s << u"10:30"_s << 2;
}

// The hidden total text holds the total of every entry after these changes; the sum line and
// the duration column's title still add up the rows listed.
void TestPrintCommands::sumOfThePrintedRows() {
    QFETCH(QString, change);
    QFETCH(QString, sum);
    QFETCH(int, rows);

    Pages p;
    // An entry far outside the month. Together with the others 132.5 hours are stored, so a total
    // over all entries cannot be mistaken for the sum of March.
    p.add(QDate(2024, 5, 6), 100);
    if (change.endsWith(u"landscape"_s))
        p.period.mitBemerkungenQuerformat1->trigger();
    p.showPeriod(1, {}, 3, u"2026"_s);
    TQueryDataSet &daten = p.dm.Daten;
    // Matches "delete" and "delete landscape"; the layout was already chosen above, before the
    // refresh.
    if (change.startsWith(u"delete"_s)) {
        daten.setRecNo(3);
        daten.Delete();
    } else if (change == u"edit"_s) {
        daten.Edit();
        // Nothing is changed between Edit and Cancel, so both the listed rows and their sum have
        // to come out as before.
        daten.Cancel();
    } else {
        daten.Append();
        daten.Cancel();
    }
    QCOMPARE(daten.RecordCount(), rows);
    QVERIFY(p.period.Label3->text() != sum); // every entry, not the month
    // The duration column is at index 5, and its title carries the sum on screen that the print
    // repeats in its sum line.
    QCOMPARE(p.period.PVDBGrid1->columnTitle(5), u"Gesamt: "_s + sum);

    p.commands.PVOfficeButton3Click();
    QVERIFY2(p.read(), qPrintable(p.error));
    QCOMPARE(lineOf(p.pages[0], u"Summe:"_s), u"Summe: "_s + sum);
}

void TestPrintCommands::layoutMenuDecidesTheOrientation_data() {
    QTest::addColumn<bool>("landscape");
    QTest::addColumn<int>("dialogOrientation");
    QTest::addColumn<bool>("printedLandscape");

    QTest::newRow("Standard (Hochformat)") << false << -1 << false;
    QTest::newRow("mit Bemerkungen (Querformat)") << true << -1 << true;
    // An orientation chosen in the dialog wins over the layout's own, in both directions; the
    // expected paper shape is the opposite of the layout here.
    QTest::newRow("landscape layout, portrait chosen in the dialog")
        << true << int(QPageLayout::Portrait) << false;
    QTest::newRow("portrait layout, landscape chosen in the dialog")
        << false << int(QPageLayout::Landscape) << true;
}

void TestPrintCommands::layoutMenuDecidesTheOrientation() {
    QFETCH(bool, landscape);
    QFETCH(int, dialogOrientation);
    QFETCH(bool, printedLandscape);

    Pages p;
    QAction *chosen = landscape ? p.period.mitBemerkungenQuerformat1 : p.period.StandardHochformat1;
    QAction *other = landscape ? p.period.StandardHochformat1 : p.period.mitBemerkungenQuerformat1;
    // The other layout is triggered first so that choosing really has to switch: the earlier check
    // mark must go, whichever layout was the default.
    other->trigger();
    chosen->trigger();
    QCOMPARE(chosen->isChecked(), true);
    QCOMPARE(other->isChecked(), false);
    QCOMPARE(p.dialogs, 0); // choosing prints nothing

    p.showPeriod(1, {}, 3, u"2026"_s);
    p.chooseOrientation = dialogOrientation;
    p.commands.PVOfficeButton3Click();
    // Landscape belongs to QuickRep1 and portrait to QuickRep3. The report is fixed by the menu
    // before the dialog opens, so the dialog can turn the paper but cannot swap the report.
    QCOMPARE(p.dialogPrinter,
             landscape ? &p.PRNForm.QuickRep1.printer() : &p.PRNForm.QuickRep3.printer());
    QCOMPARE(p.openedWith, landscape ? QPageLayout::Landscape : QPageLayout::Portrait);

    const QSizeF size = pageSize(p.file);
    // An empty size means pdfinfo gave no answer; without this check the failure would look like a
    // wrong paper format.
    QVERIFY(!size.isEmpty());
    // A4 in points.
    const QSizeF a4 = printedLandscape ? QSizeF(841.89, 595.28) : QSizeF(595.28, 841.89);
    QVERIFY2(std::abs(size.width() - a4.width()) < 1 && std::abs(size.height() - a4.height()) < 1,
             qPrintable(u"%1 x %2"_s.arg(size.width()).arg(size.height())));
    QVERIFY2(p.read(), qPrintable(p.error));
    // The remarks column follows the layout, not the paper: the landscape layout printed on
    // portrait paper still has its title.
    QCOMPARE(countOf(p.pages[0], u"Bemerkungen"_s), landscape ? 1 : 0);
}

// Each report keeps the choices confirmed in its dialog for later prints of the run.
void TestPrintCommands::dialogChoicesStayWithTheirReport() {
    Pages p;
    p.showPeriod(1, {}, 3, u"2026"_s);
    p.chooseCopies = 2;
    p.commands.PVOfficeButton3Click();
    QCOMPARE(p.openedCopies, 1);

    // The second dialog changes nothing, so the 2 it opens with can come only from the first one.
    p.chooseCopies = -1;
    p.commands.PVOfficeButton3Click();
    QCOMPARE(p.openedCopies, 2);
    QVERIFY2(p.read(), qPrintable(p.error));
    // One page of rows printed twice.
    QCOMPARE(p.pages.size(), std::size_t(2)); // the PDF printer leaves the copies to the report

    p.period.mitBemerkungenQuerformat1->trigger();
    p.commands.PVOfficeButton3Click();
    // The landscape report has a printer of its own and must not inherit the two copies; the same
    // goes for the settlement below.
    QCOMPARE(p.openedCopies, 1);
    p.showSettlement(0, u"2026"_s);
    p.commands.PVOfficeButton7Click();
    QCOMPARE(p.openedCopies, 1);
    QCOMPARE(p.dialogs, 4);
}

void TestPrintCommands::cancelledDialogPrintsNothing_data() {
    QTest::addColumn<bool>("settlementPage");
    QTest::addColumn<bool>("landscape");

    QTest::newRow("period, portrait") << false << false;
    QTest::newRow("period, landscape") << false << true;
    QTest::newRow("settlement") << true << false;
}

void TestPrintCommands::cancelledDialogPrintsNothing() {
    QFETCH(bool, settlementPage);
    QFETCH(bool, landscape);

    Pages p;
    if (landscape)
        p.period.mitBemerkungenQuerformat1->trigger();
    p.showPeriod(1, {}, 3, u"2026"_s);
    p.showSettlement(0, u"2026"_s);
    // Set after both refreshes, and not to the first record, so that a print that walked through
    // the rows would be noticed at the end.
    p.dm.Daten.setRecNo(2);
    int runs = 0;
    // Takes the place of the progress window: it counts how often the program starts to print and
    // would still carry the run out, so a print after a cancelled dialog would also leave a file.
    p.commands.progressWindow = [&runs](const TPrintCommands::PrintRun &run, QWidget *) {
        ++runs;
        return run({});
    };
    p.confirm = false;
    if (settlementPage)
        p.commands.PVOfficeButton7Click();
    else
        p.commands.PVOfficeButton3Click();
    QCOMPARE(p.dialogs, 1);
    QCOMPARE(runs, 0);
    QCOMPARE(QFile::exists(p.file), false);
    QCOMPARE(p.dm.Daten.RecNo(), 2);
}

// A stored category position that no longer exists: an error, and not even the dialog.
void TestPrintCommands::noCategorySelectedPrintsNothing() {
    Pages p;
    p.settlement.ComboBox6->setCurrentIndex(-1);
    // The refresh itself has to accept the missing selection, as it stands outside the try block;
    // the error belongs to the print button.
    p.showSettlement(0, u"2026"_s, -1);
    QString message;
    try {
        p.commands.PVOfficeButton7Click();
    } catch (const std::exception &e) {
        message = QString::fromUtf8(e.what());
    }
    // The text includes the offending index. If nothing is thrown, message stays empty and the
    // comparison fails.
    QCOMPARE(message, u"Listenindex überschreitet das Maximum (-1)"_s);
    QCOMPARE(p.dialogs, 0);
    QCOMPARE(QFile::exists(p.file), false);
}

void TestPrintCommands::unwritablePdfFileIsReported_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("keepsOldFile");
    QTest::newRow("missing folder") << u"missing/folder"_s << false;
    // The two rows with true start with a file of the target name whose content has to survive the
    // failed print; the others have no such file to protect.
    QTest::newRow("read-only folder") << u"read-only"_s << true;
    QTest::newRow("disk full") << u"full"_s << true;
    QTest::newRow("the name is a folder") << u"folder"_s << false;
}

// A PDF that cannot be written whole: the message names the file, no part of it is left and
// a file of that name from before stays as it was.
void TestPrintCommands::unwritablePdfFileIsReported() {
    QFETCH(QString, folder);
    QFETCH(bool, keepsOldFile);

    Pages p;
    // One hour on each of 200 days. A hundred rows already take three sheets, so this report is
    // longer still and more than the small disk can hold.
    for (int day = 0; day < 200; ++day)
        p.add(QDate(2027, 1, 1).addDays(day % 365), 1);
    p.showPeriod(2, {}, 1, u"2027"_s);
    const QString target = p.dir.filePath(folder);
    p.file = target + u"/Jahresübersicht 2027.pdf"_s;
    // The old file is closed at the end of this block, so its three bytes are on disk before the
    // folder is mounted read-only or the file is copied.
    if (keepsOldFile) {
        QVERIFY(QDir().mkpath(target));
        QFile old(p.file);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("alt");
    } else if (folder == u"folder"_s) {
        // A folder takes the file's own name, so its parent is fine and only opening the target
        // can fail.
        QVERIFY(QDir().mkpath(p.file));
    }
    // Declared after p and therefore destroyed before it, so the mount object is gone by the time
    // the temporary folder is deleted.
    ScopedMount mount;
    // Mounting needs rights a machine may not grant; the row is then skipped rather than failed.
    if (folder == u"read-only"_s && !mount.bindReadOnly(target, target))
        QSKIP(qPrintable(mount.error()));
    if (folder == u"full"_s) {
        // A disk with room for the old file and the start of the new one.
        const QString disk = p.dir.filePath(u"disk"_s);
        if (!mount.tmpfs(disk, 16))
            QSKIP(qPrintable(mount.error()));
        QVERIFY(QFile::copy(p.file, disk + u"/Jahresübersicht 2027.pdf"_s));
        p.file = disk + u"/Jahresübersicht 2027.pdf"_s;
    }
    // Taken after the target has its final path. Hidden entries are listed too, so a temporary
    // file left beside the target would show in the comparison after the print.
    const QDir written = QFileInfo(p.file).dir();
    const auto entries = QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot;
    const QStringList before = written.entryList(entries);
    QString message;
    try {
        p.commands.PVOfficeButton3Click();
    } catch (const std::exception &e) {
        message = QString::fromUtf8(e.what());
    }
    QCOMPARE(message, u"Die PDF-Datei „%1“ konnte nicht geschrieben werden. Bitte einen anderen "
                      "Ordner oder Dateinamen wählen."_s.arg(p.file));
    QCOMPARE(written.entryList(entries), before);
    if (keepsOldFile) {
        QFile old(p.file);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("alt"));
    }
}

// The real progress window: "Abbrechen" clicked while the second sheet is due stops the run
// after the first.
void TestPrintCommands::progressWindowCancelsAfterTheCurrentPage() {
    Pages p;
    // A hundred one-hour entries fill three sheets, the maximum expected of the window below; a
    // change of row height or page layout would change that number.
    for (int day = 0; day < 100; ++day)
        p.add(QDate(2027, 1, 1).addDays(day), 1);
    p.showPeriod(2, {}, 1, u"2027"_s);
    QCOMPARE(p.dm.Daten.RecordCount(), 100);

    QString caption;
    QString button;
    int maximum = 0;
    int cancelledAt = -1;
    QTimer watcher;
    // The button click below does not return until printing ends, so the window can be reached
    // only from a timer that fires while the progress window handles events.
    connect(&watcher, &QTimer::timeout, this, [&] {
        auto *window = qobject_cast<QProgressDialog *>(QApplication::activeModalWidget());
        // Waits until the first sheet is counted, and cancelledAt keeps the timer from clicking a
        // second time.
        if (!window || cancelledAt >= 0 || window->value() < 1)
            return;
        // Everything is read before the click, because the click may end the window.
        caption = window->windowTitle();
        maximum = window->maximum();
        cancelledAt = window->value();
        for (QPushButton *push : window->findChildren<QPushButton *>()) {
            button = push->text();
            push->click();
        }
    });
    // An interval of 0 fires whenever the event loop is idle, so a short moment between two sheets
    // is not missed.
    watcher.start(0);
    p.commands.PVOfficeButton3Click();
    watcher.stop();

    QCOMPARE(caption, u"Drucken"_s);
    QCOMPARE(button, u"Abbrechen"_s);
    QCOMPARE(maximum, 3);
    QCOMPARE(cancelledAt, 1);
    // No modal window may stay open, or it would block the tests that follow.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    // A cancelled PDF leaves nothing behind, not even the sheet printed before the cancel.
    QCOMPARE(QDir(p.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

void TestPrintCommands::separatorsFollowTheRemarksMemo_data() {
    QTest::addColumn<QString>("remarks");
    QTest::addColumn<bool>("narrowMemo");
    QTest::addColumn<int>("memoLines");

    // An entry without remarks still takes one line, so the row never shrinks below about 5.82 mm.
    QTest::newRow("no remarks") << QString() << false << 1;
    QTest::newRow("one line") << u"Kurz"_s << false << 1;
    QTest::newRow("two lines") << u"Anreise\nAbreise"_s << false << 2;
    QTest::newRow("five lines") << u"Eins\nZwei\nDrei\nVier\nFünf"_s << false << 5;
    QTest::newRow("empty last line does not count") << u"Eins\nZwei\n"_s << false << 2;
    QTest::newRow("empty middle line counts") << u"Eins\n\nDrei"_s << false << 3;
    // One printed line, three in the memo: the row is as high as the memo's lines.
    QTest::newRow("wrapped by the memo") << u"Anreise Workshop Abreise"_s << true << 3;
    // More printed lines than the wide memo shows (0: the print decides the height).
    QTest::newRow("wrapped by the print")
        << u"Fehlersuche in der Datenbankanbindung, danach Tests für die Berichte geschrieben "
           u"und mit dem Team besprochen, was bis Freitag noch fertig werden muss. Rückfragen "
           u"zur Abrechnung der Überstunden geklärt, die Protokolle der Woche durchgesehen und "
           u"an die Leitung geschickt; dann die Planung für den nächsten Monat mit allen "
           u"Beteiligten abgestimmt und die offenen Punkte in die Liste übernommen."_s
        << false << 0;
}

void TestPrintCommands::separatorsFollowTheRemarksMemo() {
    QFETCH(QString, remarks);
    QFETCH(bool, narrowMemo);
    QFETCH(int, memoLines);

    Pages p;
    p.setRemarks(QDate(2026, 3, 3), remarks);
    // A row directly below the one with the remarks; its top edge marks where that row ends.
    p.add(QDate(2026, 3, 4), 1);
    p.period.resize(900, 500);
    // The view has to be on screen: the memo gets its real width, and with it its line breaks,
    // only when laid out.
    p.period.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.period));
    TDBMemo &memo = *p.period.DBMemo1;
    if (narrowMemo) {
        // Room for the longest word, not for two words.
        const QFontMetrics metrics(memo.font());
        int word = 0;
        // Starts at the largest int so that the first pair of words replaces it.
        int pair = std::numeric_limits<int>::max();
        const QStringList words = remarks.split(u' ');
        for (qsizetype i = 0; i < words.size(); ++i) {
            word = std::max(word, metrics.horizontalAdvance(words[i]));
            if (i > 0)
                pair = std::min(pair, metrics.horizontalAdvance(words[i - 1] + u' ' + words[i]));
        }
        // Halfway between the widest word and the narrowest pair, plus the document's margin on
        // both sides and 2 pixels to spare. With a word of 60, a pair of 120 and a margin of 4 the
        // text area becomes 90 + 8 + 2 = 100 pixels.
        const int text = (word + pair) / 2 + 2 * int(memo.document()->documentMargin()) + 2;
        // The difference of the two widths is the frame around the text area, which the fixed
        // width has to include.
        memo.setFixedWidth(memo.width() - memo.viewport()->width() + text);
        // Makes sure the halfway point lies more than 5 pixels from either limit; a font without
        // that gap would make the expected three lines unreliable.
        QVERIFY2(word + 10 < pair, qPrintable(u"%1 %2"_s.arg(word).arg(pair)));
    }
    p.period.mitBemerkungenQuerformat1->trigger();
    p.showPeriod(1, {}, 3, u"2026"_s);
    QCOMPARE(p.dm.Daten.RecordCount(), 4);
    // Not the record with the remarks, so a print that left the memo or the record on another row
    // would be caught by the two comparisons after it.
    p.dm.Daten.setRecNo(1);
    const QString shown = memo.toPlainText();
    p.commands.PVOfficeButton3Click();
    QCOMPARE(p.dm.Daten.RecNo(), 1);
    QCOMPARE(memo.toPlainText(), shown);

    QVERIFY2(p.read(), qPrintable(p.error));
    const PdfText::Page &page = p.pages[0];
    // Rows by date and start: 02.03. twice, then the entry with the remarks, then 04.03.
    const std::vector<QRectF> row = page.find(u"03.03.2026"_s);
    const std::vector<QRectF> next = page.find(u"04.03.2026"_s);
    QCOMPARE(row.size(), std::size_t(1));
    QCOMPARE(next.size(), std::size_t(1));
    // The distance between the two tops is the height of the row with the remarks, as both values
    // stand at the same depth in their rows.
    const double height = next[0].top() - row[0].top();
    if (memoLines > 0) {
        QVERIFY2(std::abs(height - memoLines * detailHeight) < tolerance,
                 qPrintable(u"row of %1 mm"_s.arg(height)));
    } else {
        // Shows the long remarks in the memo so that its lines can be counted; this has to wait
        // until the comparison with record 1 is done.
        p.dm.Daten.setRecNo(3);
        const int lines = shownLines(memo);
        // The print wraps into more lines than the memo here, so the row must be clearly higher
        // than the memo's lines alone would make it.
        QVERIFY2(height > lines * detailHeight + 2 * tolerance,
                 qPrintable(u"row of %1 mm, %2 memo lines"_s.arg(height).arg(lines)));
    }

    // The separator reaches the foot of the row.
    QString error;
    const QImage image = PdfText::image(p.file, 1, &error);
    QVERIFY2(!image.isNull(), qPrintable(error));
    // Position of the separator from the paper's left edge: the 10 mm margin plus 29.8 mm. At ten
    // pixels to the millimetre this is pixel column 398.
    const double x = 10 + 29.8;
    const double foot = next[0].top() - 0.8; // the next row's value stands 0.8 mm low
    // Takes the darkest of seven pixels, columns 395 to 401, so that a thin line is found even if
    // rounding moved it by a pixel or two.
    auto darkest = [&](double y) {
        int grey = 255;
        for (int dx = -3; dx <= 3; ++dx)
            grey = std::min(
                grey, qGray(image.pixel(int(std::lround(x * 10)) + dx, int(std::lround(y * 10)))));
        return grey;
    };
    // Looks 0.6 mm above the foot. A separator drawn for the first line only would leave this spot
    // white in a row of several lines.
    QVERIFY(darkest(foot - 0.6) < 100);
}

void TestPrintCommands::memoAndPrintCountTheSameLines_data() {
    QTest::addColumn<QString>("remarks");
    QTest::addColumn<int>("width"); // of the memo, in pixels

    QTest::newRow("empty") << QString() << 200;
    QTest::newRow("one word") << u"Kurz"_s << 200;
    // Mixes both kinds of line break and ends in one: three lines, and \r\n must not count double.
    QTest::newRow("line breaks") << u"Anreise\nWorkshop\r\nAbreise\n"_s << 200;
    QTest::newRow("empty lines") << u"\n\nEins\n\n"_s << 200;
    // A single word much wider than the memo, without a blank to break at.
    QTest::newRow("long word") << u"Donaudampfschifffahrtsgesellschaftskapitänsmütze"_s << 120;
    QTest::newRow("wrapping")
        << u"Fehlersuche in der Datenbankanbindung, danach Tests für die Berichte geschrieben "
           u"und mit dem Team besprochen, was bis Freitag noch fertig werden muss."_s
        << 160;
    // Runs of blanks where a line may wrap: both counts have to treat the ones at the line end
    // alike.
    QTest::newRow("blanks at a line end") << u"Eins     zwei     drei     vier     fünf"_s << 90;
}

// The lines the print reckons with for the memo are the lines the memo shows.
void TestPrintCommands::memoAndPrintCountTheSameLines() {
    QFETCH(QString, remarks);
    QFETCH(int, width);

    Pages p;
    p.setRemarks(QDate(2026, 3, 3), remarks);
    p.period.resize(900, 500);
    p.period.show();
    QVERIFY(QTest::qWaitForWindowExposed(&p.period));
    TDBMemo &memo = *p.period.DBMemo1;
    memo.setFixedWidth(memo.width() - memo.viewport()->width() + width);
    p.period.mitBemerkungenQuerformat1->trigger();
    p.showPeriod(1, {}, 3, u"2026"_s);
    p.dm.Daten.setRecNo(3);
    // The memo returns its text with plain \n, while lineCount below gets the stored text with
    // \r\n still in it.
    QCOMPARE(memo.toPlainText(), QString(remarks).replace(u"\r\n"_s, u"\n"_s));
    // The new width arrives through the event loop, so the test waits for it; counting earlier
    // would use the old line breaks.
    QTRY_COMPARE(memo.viewport()->width(), width);
    // Both sides use the same font and width, so a difference can come only from how the lines are
    // broken or counted.
    QCOMPARE(lineCount(remarks, memo.font(), memo.wrapWidth()), shownLines(memo));
}

// The real dialog, answered with cancel: print to file offered, no selection; the printer
// stays as it was.
void TestPrintCommands::printDialogOffersFileButNoSelection() {
    QPrinter printer;
    // A value other than the default of 1, so that a printer reset by the cancelled dialog would
    // be noticed.
    printer.setCopyCount(3);
    QPrintDialog::PrintDialogOptions options;
    bool seen = false;
    QTimer watcher;
    // showPrintDialog blocks until the dialog closes, so the timer has to find the dialog, copy
    // its options while it exists and then reject it.
    connect(&watcher, &QTimer::timeout, this, [&] {
        if (auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget())) {
            seen = true;
            options = dialog->options();
            dialog->reject();
        }
    });
    watcher.start(10);
    QCOMPARE(TPrintCommands::showPrintDialog(printer, nullptr), false);
    // Without a dialog the options would be empty, and the two checks for absent flags would pass
    // without having tested anything.
    QVERIFY(seen);
    QCOMPARE(options.testFlag(QAbstractPrintDialog::PrintToFile), true);
    QCOMPARE(options.testFlag(QAbstractPrintDialog::PrintSelection), false);
    QCOMPARE(options.testFlag(QAbstractPrintDialog::PrintCurrentPage), false);
    QCOMPARE(options.testFlag(QAbstractPrintDialog::PrintPageRange), true);
    QCOMPARE(printer.copyCount(), 3);
}

void TestPrintCommands::pdfFileName_data() {
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("fileName");

    // The colon becomes a blank and the two blanks that result are merged into one.
    QTest::newRow("month") << u"Monatsübersicht: März 2025"_s << u"Monatsübersicht März 2025.pdf"_s;
    QTest::newRow("day keeps its dots")
        << u"Tagesübersicht: 02.03.2026"_s << u"Tagesübersicht 02.03.2026.pdf"_s;
    QTest::newRow("settlement") << u"Wochenabrechnung für das Jahr 2026"_s
                                << u"Wochenabrechnung für das Jahr 2026.pdf"_s;
    QTest::newRow("every forbidden character")
        << u"a\\b/c:d*e?f\"g<h>i|j\tk"_s << u"a b c d e f g h i j k.pdf"_s;
    // Dots and blanks at the end go, in whatever order they alternate, while a dot inside the
    // name, as in a date, stays.
    QTest::newRow("dots and blanks at the end") << u"Bericht: 2026. . "_s << u"Bericht 2026.pdf"_s;
    // A title made up of forbidden characters and blanks still needs a name, so a fixed one is
    // used.
    QTest::newRow("nothing left") << u" :/ "_s << u"Bericht.pdf"_s;
}

void TestPrintCommands::pdfFileName() {
    QFETCH(QString, title);
    QFETCH(QString, fileName);
    QCOMPARE(TPdfFile::fileNameFor(title), fileName);
}

void TestPrintCommands::pdfThroughThePrintDialog_data() {
    QTest::addColumn<int>("report"); // 3 and 1 period, 2 settlement
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("title");
    QTest::addColumn<double>("titleRight"); // right edge of the title box, millimetres
    QTest::addColumn<double>("height");     // of the printable area
    QTest::addColumn<double>("pageLabel");  // left edge of "Seite:"

    // Portrait A4 is 297 mm high, less 10 mm at top and bottom leaves 277; landscape, 210 mm high,
    // leaves 190.
    QTest::newRow("QuickRep3") << 3 << u"Monatsübersicht März 2026.pdf"_s
                               << u"Monatsübersicht: März 2026"_s << 188.7 << 277.0 << 171.5;
    QTest::newRow("QuickRep1") << 1 << u"Tagesübersicht 02.03.2026.pdf"_s
                               << u"Tagesübersicht: 02.03.2026"_s << 275.4 << 190.0 << 249.8;
    QTest::newRow("QuickRep2") << 2 << u"Monatsabrechnung für das Jahr 2026.pdf"_s
                               << u"Monatsabrechnung für das Jahr 2026"_s << 188.7 << 277.0
                               << 171.5;
}

// The real print dialog on a machine without a printer: the PDF file is preselected under the
// report's name in the documents folder, and "Drucken" writes it there.
void TestPrintCommands::pdfThroughThePrintDialog() {
    QFETCH(int, report);
    QFETCH(QString, fileName);
    QFETCH(QString, title);
    QFETCH(double, titleRight);
    QFETCH(double, height);
    QFETCH(double, pageLabel);
    if (!QPrinterInfo::availablePrinters().isEmpty())
        QSKIP("This machine has a printer; the dialog would offer it first.");

    Pages p;
    p.commands.printDialog = &TPrintCommands::showPrintDialog;
    if (report == 1) {
        p.period.mitBemerkungenQuerformat1->trigger();
        p.showPeriod(0, QDate(2026, 3, 2), 3, u"2026"_s);
    } else if (report == 3) {
        p.showPeriod(1, {}, 3, u"2026"_s);
    } else {
        p.showSettlement(1, u"2026"_s);
    }
    const QString expected = QDir(mDocuments).filePath(fileName);
    // A file left over from before could pass for the one this print should write.
    QFile::remove(expected);

    QString chosen;
    QString offered;
    int printers = -1;
    QTimer watcher;
    connect(&watcher, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        // The count is set on the first visit, so later ticks leave the dialog alone.
        if (!dialog || printers >= 0)
            return;
        auto *combo = dialog->findChild<QComboBox *>(u"printers"_s);
        auto *file = dialog->findChild<QLineEdit *>(u"filename"_s);
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        // Closes a dialog that lacks an expected field, as the print would otherwise wait for
        // ever; printers stays -1 and the check below reports it.
        if (!combo || !file || !buttons)
            return dialog->reject();
        printers = combo->count();
        chosen = combo->currentText();
        offered = file->text();
        // The button is found by its role, not its label, which depends on the translation in use.
        for (QAbstractButton *button : buttons->buttons()) {
            if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole)
                button->click();
        }
    });
    watcher.start(10);
    if (report == 2)
        p.commands.PVOfficeButton7Click();
    else
        p.commands.PVOfficeButton3Click();
    watcher.stop();

    // On a machine without printers the list holds nothing but the PDF entry.
    QCOMPARE(printers, 1);
    QVERIFY2(chosen.contains(u"PDF"_s), qPrintable(chosen));
    QCOMPARE(offered, expected);
    QVERIFY(PdfText::read(expected, &p.pages, &p.error));
    QCOMPARE(p.pages.size(), std::size_t(1));
    QCOMPARE(lineOf(p.pages[0], title.section(u' ', 0, 0)), title);
    // Only the landscape report, number 1, may come out wider than high.
    QCOMPARE(pageSize(expected).width() > pageSize(expected).height(), report == 1);
    // The layout's figures on the paper, 10 mm margins: the title centred in its box at the
    // top, "Seite:" on the footer at the foot of the page.
    const std::vector<QRectF> heading = p.pages[0].find(title);
    QCOMPARE(heading.size(), std::size_t(1));
    // The box runs from 2.1 mm to titleRight inside the margin. In portrait the centre is 10 +
    // (2.1 + 188.7) / 2 = 105.4 mm, in landscape 148.75 mm.
    const double titleCentre = 10 + (2.1 + titleRight) / 2;
    QVERIFY2(std::abs(heading[0].center().x() - titleCentre) < 0.5,
             qPrintable(QString::number(heading[0].center().x())));
    QVERIFY2(std::abs(heading[0].top() - (10 + 10.58 + 0.8)) < 0.5,
             qPrintable(QString::number(heading[0].top())));
    const std::vector<QRectF> label = p.pages[0].find(u"Seite:"_s);
    QCOMPARE(label.size(), std::size_t(1));
    QVERIFY2(std::abs(label[0].left() - (10 + pageLabel)) < 0.5,
             qPrintable(QString::number(label[0].left())));
    // Measured up from the foot of the printable area, so portrait expects 10 + 277 - 10.58 + 4.2
    // = 280.62 mm and landscape 193.62 mm.
    QVERIFY2(std::abs(label[0].top() - (10 + height - 10.58 + 4.2)) < 0.5,
             qPrintable(QString::number(label[0].top())));
    // Searchable text in fonts that travel with the file.
    QProcess fonts;
    fonts.start(u"pdffonts"_s, {expected});
    QVERIFY(fonts.waitForFinished(30000) && fonts.exitCode() == 0);
    const QStringList fontLines =
        QString::fromUtf8(fonts.readAll()).split(u'\n', Qt::SkipEmptyParts);
    // pdffonts prints two header lines first, so more than two lines means that at least one font
    // is listed.
    QVERIFY2(fontLines.size() > 2, qPrintable(fontLines.join(u'\n')));
    for (const QString &line : fontLines.mid(2)) {
        const QStringList columns = line.simplified().split(u' ');
        // name, type words, encoding, then "emb sub uni object ID"
        QVERIFY2(columns.size() >= 7 && columns[columns.size() - 5] == u"yes"_s, qPrintable(line));
    }
    // Only the file itself, made like any new file: no temporary file beside it.
    QCOMPARE(QDir(mDocuments).entryList(QDir::Files | QDir::Hidden), QStringList{fileName});
    // A reference file made under the same umask: a PDF created as a temporary file and renamed
    // could keep rights for the owner alone.
    QFile plain(p.dir.filePath(u"plain"_s));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    QCOMPARE(QFile::permissions(expected), plain.permissions());
    // The next data row expects its own file to be the only one in the documents folder.
    QFile::remove(expected);
}

// The dialog offers the next report's name in the folder where the last PDF went.
void TestPrintCommands::nextPdfGoesToTheFolderOfTheLast() {
    Pages p;
    p.showPeriod(1, {}, 3, u"2026"_s);
    p.commands.PVOfficeButton3Click();
    QCOMPARE(p.offeredFile, QDir(mDocuments).filePath(u"Monatsübersicht März 2026.pdf"_s));
    QVERIFY(QFile::exists(p.file));

    p.showSettlement(2, u"2026"_s);
    p.commands.PVOfficeButton7Click();
    // The name comes from the new report, the folder from the file just written.
    QCOMPARE(p.offeredFile, p.dir.filePath(u"Jahresabrechnungen.pdf"_s));
}

void TestPrintCommands::printSystemRefusalIsGerman_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("expected"); // empty: taken
    // Tail shared by the refusals, with the print system's own text in brackets. The underscore is
    // needed because not is an operator word in C++.
    const QString not_ = u" Der Bericht wurde nicht gedruckt.\n(Text)"_s;
    // The statuses are IPP codes and the row names their standard keywords. Both successful codes
    // have to give an empty text, which means the job was taken.
    QTest::newRow("successful-ok") << 0x0000 << QString();
    QTest::newRow("successful-ok-ignored-or-substituted-attributes") << 0x0001 << QString();
    QTest::newRow("server-error-not-accepting-jobs")
        << 0x0506 << u"Der Drucker „Büro“ nimmt zurzeit keine Aufträge an."_s + not_;
    QTest::newRow("client-error-not-found")
        << 0x0406 << u"Den Drucker „Büro“ gibt es im Drucksystem nicht."_s + not_;
    QTest::newRow("client-error-forbidden")
        << 0x0401 << u"Das Drucksystem erlaubt den Druck auf „Büro“ nicht."_s + not_;
    // Here the print system itself is missing, so the sentence does not name the printer.
    QTest::newRow("server-error-service-unavailable")
        << 0x0502 << u"Das Drucksystem ist nicht erreichbar."_s + not_;
    QTest::newRow("server-error-internal-error")
        << 0x0500 << u"Das Drucksystem hat den Auftrag für „Büro“ abgelehnt."_s + not_;
}

void TestPrintCommands::printSystemRefusalIsGerman() {
    QFETCH(int, status);
    QFETCH(QString, expected);
    QCOMPARE(PrintSystem::refusalText(status, u"Text"_s, u"Büro"_s), expected);
}

// A printer's queue that refuses the job: the print says so and nothing claims success.
void TestPrintCommands::refusedJobIsReported() {
    Pages p;
    p.showPeriod(1, {}, 3, u"2026"_s);
    QStringList askedFor;
    // Refuses each job it is asked about and notes the printer, which shows both whether and how
    // often the program asks.
    p.commands.printSystemRefusal = [&askedFor](const QString &printer) {
        askedFor << printer;
        return PrintSystem::refusalText(0x0506, u"server-error-not-accepting-jobs"_s, printer);
    };
    QString message;
    try {
        p.commands.PVOfficeButton3Click();
    } catch (const std::exception &e) {
        message = QString::fromUtf8(e.what());
    }
    // A PDF file is written by the program itself: the print system is not asked.
    QCOMPARE(message, QString());
    QCOMPARE(askedFor, QStringList());

    p.commands.printDialog = [](QPrinter &printer, QWidget *) {
        // Clears the file name the program offered, so that the job counts as one for a printer
        // and not for a file.
        printer.setOutputFileName(QString());
        printer.setOutputFormat(QPrinter::NativeFormat);
        printer.setPrinterName(u"Büro"_s);
        return true;
    };
    // This machine has no print system to paint for: the pages are taken as painted and
    // handed on, and the print system then refuses them.
    p.commands.progressWindow = [](const TPrintCommands::PrintRun &, QWidget *) {
        return true;
    };
    try {
        p.commands.PVOfficeButton3Click();
    } catch (const std::exception &e) {
        message = QString::fromUtf8(e.what());
    }
    QCOMPARE(askedFor.size(), 1);
    // The expected text uses the name the program really asked about, so the check does not depend
    // on the printer object having kept "Büro".
    QCOMPARE(message,
             PrintSystem::refusalText(0x0506, u"server-error-not-accepting-jobs"_s, askedFor[0]));
    QVERIFY2(message.contains(u"nimmt zurzeit keine Aufträge an"_s), qPrintable(message));
}

// Creates the application object the widgets need and runs the slots. The generated moc code is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestPrintCommands)
#include "tst_printcommands.moc"
