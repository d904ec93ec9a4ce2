/*
 * Prints the three reports of TPRNForm to PDF and reads the pages back, so the checks compare real
 * output with positions in millimetres. Data builders fill a report data set, printSample or a
 * test passes it through Printed to the report's print path, and the result is searched as words
 * with boxes or sampled as an image. Expected positions count from the printable area, and the 10
 * mm margin is added when they are compared with a box on the paper. The tests share one form,
 * while every print has its own temporary directory and printer. Reading is possible only after
 * printing, and only while the Printed object lives.
 */
#include "PdfText.h"
#include "reports/ReportTitles.h"
#include "reports/TPRNForm.h"

#include <QLocale>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Paper edge to printable area.
constexpr double margin = 10.0;
// Allowed deviation in millimetres for a text edge or a band position. It stays well below the
// 5.82 mm row height, so a text that slipped by a whole row cannot pass.
constexpr double tolerance = 0.5;
const QDateTime printedAt(QDate(2026, 3, 5), QTime(14, 7, 9));
// printedAt in the German short date and long time.
const QString printedAtText = u"05.03.26 14:07:09"_s;

enum class Edge { Left, Right, Centre };

// The initialisers follow the member order of Row, with the remarks before the duration, so
// reordering that struct would silently swap texts here. The duration 27:45 does not follow from
// 08:00 to 16:30: the report prints the text it is given.
PeriodReportData::Row entry(const QString &datum, const QString &bemerkungen = {}) {
    return {datum, u"08:00"_s, u"16:30"_s, u"12,50"_s, u"Entwicklung"_s, bemerkungen, u"27:45"_s};
}

// Rows get consecutive dates from 01.01.2026, so a date identifies one row: 100 rows end at
// 10.04.2026. The sum is a fixed text that differs from each row's 27:45, which lets a search tell
// the summary from the details.
PeriodReportData period(int rows) {
    PeriodReportData data;
    data.title = u"Monatsübersicht: Januar 2026"_s;
    data.sum = u"99:15"_s;
    data.printedAt = printedAt;
    for (int i = 0; i < rows; ++i)
        data.rows.push_back(entry(QDate(2026, 1, 1).addDays(i).toString(u"dd.MM.yyyy"_s)));
    return data;
}

// The settlement counterpart of period(), with rows numbered from 1 instead of dated. The sum
// 1500:00 differs from the row value 1234:30 and is not calculated from the rows, so each can be
// searched for separately.
SettlementReportData settlement(int rows) {
    SettlementReportData data;
    data.title = settlementReportTitle(2, u"2026"_s);
    data.category = settlementCategoryLine(u"ALLE"_s);
    data.sum = u"1500:00"_s;
    data.printedAt = printedAt;
    for (int i = 0; i < rows; ++i)
        data.rows.push_back({u"Kalenderwoche: %1"_s.arg(i + 1), u"1234:30"_s});
    return data;
}

QString describe(const QRectF &box) {
    return u"%1 .. %2 mm across, %3 .. %4 mm down"_s.arg(box.left())
        .arg(box.right())
        .arg(box.top())
        .arg(box.bottom());
}

// One printed report read back: the PDF went through the report's print path.
struct Printed {
    // Must stay declared before file, whose initialiser asks it for a path. The directory and the
    // PDF in it are removed with this object, so images have to be rendered while it is alive.
    QTemporaryDir dir;
    QString file = dir.filePath(u"report.pdf"_s);
    std::vector<PdfText::Page> pages;
    QString error;

    QPrinter printer{QPrinter::HighResolution};

    // Sets up the printer for one report: the page layout, and with it portrait or landscape, is
    // taken here. The same report must therefore be handed to print() afterwards. Tests may still
    // change the printer in between, for example to set a page range.
    explicit Printed(const TQuickRep &report) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        printer.setPageLayout(report.pageLayout());
    }

    // A template because the period and settlement reports take different data types. A false
    // result leaves error untouched, since only read() fills it.
    template<typename Report, typename Data>
    bool print(const Report &report, const Data &data,
               const TQuickRep::PageProgress &progress = {}) {
        return report.print(printer, data, progress);
    }
    bool read() { return PdfText::read(file, &pages, &error); }
};

// The data set of each report for the layout checks, one row.
struct Sample {
    QString name;
    TQuickRep *report;
};

// Built on the first call, which comes from a running test and so after the application object
// exists; a global object would be constructed before main. Later calls return the same form.
TPRNForm &form() {
    static TPRNForm PRNForm;
    return PRNForm;
}

// Prints the named report with the given number of rows and reads it back. The caller owns
// *printed, which is set before anything can fail, so the object and its error text are available
// even when the result is false. Any name other than QuickRep1 and QuickRep2 selects QuickRep3.
bool printSample(const QString &name, Printed **printed, int rows) {
    TPRNForm &f = form();
    if (name == u"QuickRep2"_s) {
        *printed = new Printed(f.QuickRep2);
        return (*printed)->print(f.QuickRep2, settlement(rows)) && (*printed)->read();
    }
    TPeriodReport &report = name == u"QuickRep1"_s ? f.QuickRep1 : f.QuickRep3;
    *printed = new Printed(report);
    PeriodReportData data = period(rows);
    // A short remark stays on one line, so each row keeps the basic height of 5.82 mm on which the
    // expected positions rest.
    for (PeriodReportData::Row &row : data.rows)
        row.bemerkungen = u"Kurz"_s;
    return (*printed)->print(report, data) && (*printed)->read();
}

} // namespace

// QTest runs the private slots in the order of declaration and pairs a test with the slot of the
// same name ending in _data. The _data slot supplies the rows, and the test runs once for each of
// them.
class TestReportPdf : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void elementPositions_data();
    void elementPositions();
    void longListRepeatsHeadersAndFooters_data();
    void longListRepeatsHeadersAndFooters();
    void emptyViewPrintsOnePage_data();
    void emptyViewPrintsOnePage();
    void remarksWrapAndGrowTheRow();
    void rowTallerThanAPageContinues();
    void linesAndFill_data();
    void linesAndFill();
    void printsThePageRangeWithProgress();
    void cancelStopsThePrint();
};

void TestReportPdf::initTestCase() {
    // The expected texts use German formats, such as 05.03.26 14:07:09 for the print date. Setting
    // the default locale before the first test makes them independent of the machine's settings.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

// One data row per printed text, so a failure names the report and the element. Band tops add up
// from the top of the printable area: the period column header starts at 10.58 + 10.58 = 21.16,
// the first detail row at 28.30 and the summary at 34.12. The summary position holds for exactly
// one detail row, which is what the test prints.
void TestReportPdf::elementPositions_data() {
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Edge>("edge");
    QTest::addColumn<double>("x");   // from the left edge of the printable area
    QTest::addColumn<double>("top"); // from the top of the printable area

    // Band tops: page header 10.58, title 10.58 (settlement 17.5), column header 7.14,
    // detail 5.82; the footer sits on the foot of the page.
    const double periodHeader = 10.58 + 10.58;
    const double periodDetail = periodHeader + 7.14;
    const double periodSummary = periodDetail + 5.82;
    // The printable heights are A4 less 10 mm at the top and bottom: 297 - 20 = 277 upright and
    // 210 - 20 = 190 across. The footer band therefore starts at 266.42 or 179.42, however many
    // rows are above it.
    const double portraitFooter = 277.0 - 10.58;
    const double landscapeFooter = 190.0 - 10.58;
    const double settlementHeader = 10.58 + 17.5;
    const double settlementDetail = settlementHeader + 7.14;

    // The edge decides what x measures: the left side of the text, its right side or its middle.
    // Right-aligned values are given by their right side because their left side moves with the
    // length of the text.
    struct Element {
        const char *name;
        QString text;
        Edge edge;
        double x;
        double top;
    };
    auto add = [](const QString &report, const std::vector<Element> &elements) {
        for (const Element &e : elements)
            QTest::addRow("%s %s", qPrintable(report), e.name)
                << report << e.text << e.edge << e.x << e.top;
    };
    // Texts that sit at the same place in both period reports. Captions lie 2.1 mm below the top
    // of their band and row texts 0.8 mm, so a change of band height shifts only the sums, not
    // these offsets.
    const std::vector<Element> periodColumns = {
        {"caption Datum", u"Datum"_s, Edge::Left, 2.1, periodHeader + 2.1},
        {"caption Von", u"Von"_s, Edge::Left, 31.8, periodHeader + 2.1},
        {"caption Bis", u"Bis"_s, Edge::Left, 55.0, periodHeader + 2.1},
        {"caption Aufschlag", u"Aufschlag"_s, Edge::Left, 78.3, periodHeader + 2.1},
        {"caption Kategorie", u"Kategorie"_s, Edge::Left, 105.8, periodHeader + 2.1},
        {"Datum", u"01.01.2026"_s, Edge::Right, 25.7, periodDetail + 0.8},
        {"Von", u"08:00"_s, Edge::Right, 50.8, periodDetail + 0.8},
        {"Bis", u"16:30"_s, Edge::Right, 73.0, periodDetail + 0.8},
        {"Aufschlag", u"12,50"_s, Edge::Right, 100.0, periodDetail + 0.8},
        {"KatBez", u"Entwicklung"_s, Edge::Left, 107.4, periodDetail + 0.8},
        {"Summe", u"Summe:"_s, Edge::Left, 2.1, periodSummary + 0.8},
    };
    // The tops are relative to the footer band here, because the band lies at a different height
    // in portrait and landscape.
    const std::vector<Element> footer = {
        {"Ausdruck vom", u"Ausdruck vom:"_s, Edge::Left, 2.1, 4.2},
        {"print date", printedAtText, Edge::Left, 27.5, 4.2},
    };
    // Takes the list by value, so the shared footer list keeps its relative tops and can be used
    // for each report. In portrait, 4.2 becomes 266.42 + 4.2 = 270.62.
    auto atFoot = [](std::vector<Element> elements, double footerTop) {
        for (Element &e : elements)
            e.top += footerTop;
        return elements;
    };

    add(u"QuickRep3"_s, periodColumns);
    add(u"QuickRep3"_s, atFoot(footer, portraitFooter));
    // The title is centred between the two sides of its field, not on the page: (2.1 + 188.7) / 2
    // = 95.4 mm here, and 138.75 mm in the landscape report below.
    add(u"QuickRep3"_s,
        {{"title", u"Monatsübersicht: Januar 2026"_s, Edge::Centre, (2.1 + 188.7) / 2, 10.58 + 0.8},
         {"caption Gesamt", u"Gesamt"_s, Edge::Left, 168.8, periodHeader + 2.1},
         {"Gesamt", u"27:45"_s, Edge::Right, 181.8, periodDetail + 0.8},
         {"sum", u"99:15"_s, Edge::Right, 181.8, periodSummary + 0.8},
         {"Seite", u"Seite:"_s, Edge::Left, 171.5, portraitFooter + 4.2},
         {"page number", u"1"_s, Edge::Left, 182.0, portraitFooter + 4.2}});

    add(u"QuickRep1"_s, periodColumns);
    add(u"QuickRep1"_s, atFoot(footer, landscapeFooter));
    add(u"QuickRep1"_s,
        {{"title", u"Monatsübersicht: Januar 2026"_s, Edge::Centre, (2.1 + 275.4) / 2, 10.58 + 0.8},
         {"caption Bemerkungen", u"Bemerkungen"_s, Edge::Left, 164.6, periodHeader + 2.1},
         {"Bemerkungen", u"Kurz"_s, Edge::Left, 165.1, periodDetail + 0.8},
         {"caption Gesamt", u"Gesamt"_s, Edge::Left, 259.8, periodHeader + 2.1},
         {"Gesamt", u"27:45"_s, Edge::Right, 272.8, periodDetail + 0.8},
         {"sum", u"99:15"_s, Edge::Right, 272.8, periodSummary + 0.8},
         {"Seite", u"Seite:"_s, Edge::Left, 249.8, landscapeFooter + 4.2},
         {"page number", u"1"_s, Edge::Left, 260.4, landscapeFooter + 4.2}});

    add(u"QuickRep2"_s, atFoot(footer, portraitFooter));
    add(u"QuickRep2"_s,
        {{"title without a year", u"Jahresabrechnungen"_s, Edge::Centre, (2.1 + 188.7) / 2,
          10.58 + 0.8},
         {"category line", u"Kategorie: ALLE"_s, Edge::Centre, (2.1 + 188.7) / 2, 10.58 + 9.3},
         {"caption Anzeigezeitraum", u"Anzeigezeitraum"_s, Edge::Left, 2.1, settlementHeader + 2.1},
         {"caption Gesamt", u"Gesamt"_s, Edge::Left, 168.8, settlementHeader + 2.1},
         {"Anzeigezeitraum", u"Kalenderwoche: 1"_s, Edge::Left, 2.1, settlementDetail + 0.8},
         {"AnzeigeGesamt", u"1234:30"_s, Edge::Right, 181.8, settlementDetail + 0.8},
         {"Summe", u"Summe:"_s, Edge::Left, 2.1, settlementDetail + 5.82 + 0.8},
         {"sum", u"1500:00"_s, Edge::Right, 181.8, settlementDetail + 5.82 + 0.8},
         {"Seite", u"Seite:"_s, Edge::Left, 171.5, portraitFooter + 4.2},
         {"page number", u"1"_s, Edge::Left, 182.0, portraitFooter + 4.2}});
}

void TestReportPdf::elementPositions() {
    QFETCH(QString, report);
    QFETCH(QString, text);
    QFETCH(Edge, edge);
    QFETCH(double, x);
    QFETCH(double, top);

    Printed *raw = nullptr;
    const bool printed = printSample(report, &raw, 1);
    // Ownership is taken before the first check, because a failing QVERIFY2 returns from the
    // function at once and would otherwise leave the object and its temporary directory behind.
    const std::unique_ptr<Printed> pdf(raw);
    QVERIFY2(printed, qPrintable(pdf->error));
    QCOMPARE(pdf->pages.size(), std::size_t(1));

    // Exactly one such text on the element's line.
    std::vector<QRectF> found = pdf->pages[0].find(text);
    // The same text may occur elsewhere on the page, so boxes more than 3 mm above or below the
    // expected line are dropped. That is about half a row height, which keeps neighbouring rows
    // out but still lets a slightly shifted text reach the exact check, where its box is reported.
    std::erase_if(found,
                  [&](const QRectF &box) { return std::abs(box.top() - (margin + top)) > 3; });
    QCOMPARE(found.size(), std::size_t(1));
    const QRectF box = found.front();
    const double actualX = edge == Edge::Left    ? box.left()
                           : edge == Edge::Right ? box.right()
                                                 : box.center().x();
    QVERIFY2(std::abs(actualX - (margin + x)) <= tolerance, qPrintable(describe(box)));
    QVERIFY2(std::abs(box.top() - (margin + top)) <= tolerance, qPrintable(describe(box)));
}

void TestReportPdf::longListRepeatsHeadersAndFooters_data() {
    QTest::addColumn<QString>("report");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");
    QTest::addColumn<double>("pageHeight");

    QTest::newRow("QuickRep3") << u"QuickRep3"_s << u"Datum"_s << u"Monatsübersicht: Januar 2026"_s
                               << 277.0;
    QTest::newRow("QuickRep1") << u"QuickRep1"_s << u"Datum"_s << u"Monatsübersicht: Januar 2026"_s
                               << 190.0;
    QTest::newRow("QuickRep2") << u"QuickRep2"_s << u"Anzeigezeitraum"_s << u"Jahresabrechnungen"_s
                               << 277.0;
}

void TestReportPdf::longListRepeatsHeadersAndFooters() {
    QFETCH(QString, report);
    QFETCH(QString, caption);
    QFETCH(QString, title);
    QFETCH(double, pageHeight);

    constexpr int rows = 100;
    Printed *raw = nullptr;
    const bool printed = printSample(report, &raw, rows);
    const std::unique_ptr<Printed> pdf(raw);
    QVERIFY2(printed, qPrintable(pdf->error));
    // 100 rows of 5.82 mm do not fit two pages of at most 277 mm.
    QVERIFY2(pdf->pages.size() >= 3, qPrintable(QString::number(pdf->pages.size())));

    const bool settlementRows = report == u"QuickRep2"_s;
    // Rebuilds the text that period() and settlement() gave row i, and has to change together with
    // them.
    auto rowText = [&](int i) {
        return settlementRows ? u"Kalenderwoche: %1"_s.arg(i + 1)
                              : QDate(2026, 1, 1).addDays(i).toString(u"dd.MM.yyyy"_s);
    };
    // Top of the footer band on the paper: 10 + 277 - 10.58 = 276.42 mm in portrait and 189.42 mm
    // in landscape.
    const double footerTop = margin + pageHeight - 10.58;
    // Carries on from page to page, so a row that is lost or repeated stops the count for good and
    // the comparison after the loop fails.
    int nextRow = 0;
    for (std::size_t p = 0; p < pdf->pages.size(); ++p) {
        const PdfText::Page &page = pdf->pages[p];
        const bool first = p == 0;
        const bool last = p + 1 == pdf->pages.size();
        const QString where = u"page %1"_s.arg(p + 1);

        const std::vector<QRectF> header = page.find(caption);
        QCOMPARE(header.size(), std::size_t(1));
        // Only the first page has the title band, so the column header moves up on the others. For
        // a period report it starts at 31.16 mm on page 1 and at 20.58 mm afterwards; a settlement
        // starts at 38.08 mm on page 1.
        const double headerTop = margin + 10.58 + (first ? (settlementRows ? 17.5 : 10.58) : 0);
        QVERIFY2(std::abs(header[0].top() - (headerTop + 2.1)) <= tolerance, qPrintable(where));
        QCOMPARE(page.find(title).size(), std::size_t(first ? 1 : 0));
        QCOMPARE(page.find(u"Summe:"_s).size(), std::size_t(last ? 1 : 0));

        const std::vector<QRectF> label = page.find(u"Seite:"_s);
        QCOMPARE(label.size(), std::size_t(1));
        QVERIFY2(std::abs(label[0].top() - (footerTop + 4.2)) <= tolerance, qPrintable(where));
        const std::vector<QRectF> number = page.find(QString::number(p + 1));
        // The number alone is not unique, as page 1 of the settlement also prints Kalenderwoche:
        // 1. Only a match on the line of the label and to its right counts as the page number.
        QVERIFY2(std::any_of(number.begin(), number.end(),
                             [&](const QRectF &box) {
                                 return std::abs(box.top() - label[0].top()) < 0.1 &&
                                        box.left() > label[0].right();
                             }),
                 qPrintable(where));
        QCOMPARE(page.find(u"Ausdruck vom:"_s).size(), std::size_t(1));
        QCOMPARE(page.find(printedAtText).size(), std::size_t(1));

        // The rows of this page in order, clear of the footer; the next row would not have
        // fitted above it.
        double lastTop = 0;
        while (nextRow < rows && page.find(rowText(nextRow)).size() == 1) {
            const QRectF box = page.find(rowText(nextRow)).front();
            QVERIFY2(box.top() > lastTop, qPrintable(where + u" row "_s + rowText(nextRow)));
            QVERIFY2(box.bottom() < footerTop, qPrintable(where + u" row "_s + rowText(nextRow)));
            lastTop = box.top();
            ++nextRow;
        }
        if (!last) {
            // The text starts 0.8 mm below the top of its 5.82 mm band, which gives the lower edge
            // of the last row. On page 1 of QuickRep3, 40 rows from 38.30 mm end at 271.10 mm, and
            // another row would reach 276.92 mm, past the footer at 276.42 mm.
            const double bandBottom = lastTop - 0.8 + 5.82;
            // When all rows are out but another page follows, the band that did not fit is the
            // summary, which counts with 8.47 mm instead of a row's height.
            const double next = nextRow < rows ? 5.82 : 8.47;
            QVERIFY2(bandBottom + next > footerTop - tolerance,
                     qPrintable(where + u" broken early"_s));
        }
    }
    QCOMPARE(nextRow, rows);
}

void TestReportPdf::emptyViewPrintsOnePage_data() {
    QTest::addColumn<QString>("report");
    QTest::newRow("QuickRep3") << u"QuickRep3"_s;
    QTest::newRow("QuickRep1") << u"QuickRep1"_s;
    QTest::newRow("QuickRep2") << u"QuickRep2"_s;
}

// Without rows the report must still print its title, column header, summary and footer. The data
// is built by hand because the period title comes from periodReportTitle here and the sum has to
// be 00:00.
void TestReportPdf::emptyViewPrintsOnePage() {
    QFETCH(QString, report);

    TPRNForm &f = form();
    std::unique_ptr<Printed> pdf;
    bool printed = false;
    QString title;
    if (report == u"QuickRep2"_s) {
        SettlementReportData data = settlement(0);
        data.sum = u"00:00"_s;
        title = data.title;
        pdf = std::make_unique<Printed>(f.QuickRep2);
        printed = pdf->print(f.QuickRep2, data);
    } else {
        TPeriodReport &period = report == u"QuickRep1"_s ? f.QuickRep1 : f.QuickRep3;
        PeriodReportData data;
        data.title = periodReportTitle(2, {}, {}, u"2026"_s);
        data.sum = u"00:00"_s;
        data.printedAt = printedAt;
        title = data.title;
        pdf = std::make_unique<Printed>(period);
        printed = pdf->print(period, data);
    }
    QVERIFY(printed);
    QVERIFY2(pdf->read(), qPrintable(pdf->error));
    QCOMPARE(pdf->pages.size(), std::size_t(1));
    const PdfText::Page &page = pdf->pages[0];
    QCOMPARE(page.find(title).size(), std::size_t(1));
    QCOMPARE(page.find(u"Gesamt"_s).size(), std::size_t(1));
    QCOMPARE(page.find(u"Seite:"_s).size(), std::size_t(1));
    const std::vector<QRectF> label = page.find(u"Summe:"_s);
    const std::vector<QRectF> sum = page.find(u"00:00"_s);
    QCOMPARE(label.size(), std::size_t(1));
    QCOMPARE(sum.size(), std::size_t(1));
    QVERIFY2(std::abs(label[0].top() - sum[0].top()) < 0.1, qPrintable(describe(sum[0])));
    // The summary follows the column header directly.
    const QRectF header = page.find(u"Gesamt"_s).front();
    // Steps from the caption to the summary text: back 2.1 mm to the top of the header band, down
    // its 7.14 mm, then 0.8 mm into the summary. The two texts are thus 5.84 mm apart, with no
    // space left for a row.
    QVERIFY2(std::abs(label[0].top() - (header.top() - 2.1 + 7.14 + 0.8)) <= tolerance,
             qPrintable(describe(label[0])));
}

void TestReportPdf::remarksWrapAndGrowTheRow() {
    const QString remarks =
        u"Fehlersuche in der Datenbankanbindung, danach Tests für die Berichte geschrieben und "
        "mit dem Team besprochen, was bis Freitag noch fertig werden muss und wer es macht."_s;
    PeriodReportData data = period(0);
    // Three cases in one print: a text that wraps by width, one with its own line breaks, and an
    // empty one. The third row also marks where the second ends.
    data.rows = {entry(u"01.01.2026"_s, remarks), entry(u"02.01.2026"_s, u"Eins\n\nDrei\n"_s),
                 entry(u"03.01.2026"_s)};
    Printed pdf(form().QuickRep1);
    QVERIFY(pdf.print(form().QuickRep1, data));
    QVERIFY2(pdf.read(), qPrintable(pdf.error));
    QCOMPARE(pdf.pages.size(), std::size_t(1));
    const PdfText::Page &page = pdf.pages[0];

    const double left = margin + 165.1;
    const double right = left + 82.8;
    const double firstTop = page.find(u"01.01.2026"_s).front().top();
    const double secondTop = page.find(u"02.01.2026"_s).front().top();
    QStringList printed;
    QList<double> lineTops;
    // Collects the remark words of the first row by position. The range runs to the column
    // separator at 252.0 mm, beyond the right side of the text field, so a word that starts
    // outside the field is still picked up and fails the width check instead of being skipped.
    for (const PdfText::Word &word : page.words) {
        if (word.box.left() < left - tolerance || word.box.left() > margin + 252.0 ||
            word.box.top() < firstTop - 0.1 || word.box.top() >= secondTop - 0.1)
            continue;
        QVERIFY2(word.box.right() <= right + tolerance, qPrintable(word.text));
        printed.append(word.text);
        // Words on one line share their top, so a clearly larger top starts a new line. This
        // relies on the words coming in reading order, as does the comparison of the joined text.
        if (lineTops.isEmpty() || word.box.top() > lineTops.last() + 0.1)
            lineTops.append(word.box.top());
    }
    // Every word printed, on several lines, the row below beginning after the last of them.
    QCOMPARE(printed.join(u' '), remarks);
    QVERIFY2(lineTops.size() >= 3, qPrintable(QString::number(lineTops.size())));
    QCOMPARE(lineTops.first(), firstTop);
    // Measured from the print instead of assumed, so the checks below do not depend on the font's
    // line height. The count check above guarantees that the second line exists.
    const double lineSpacing = lineTops[1] - lineTops[0];
    QVERIFY2(secondTop >= lineTops.last() + lineSpacing, qPrintable(QString::number(secondTop)));

    // An empty line in the middle counts, an empty last line does not: three lines in a row of
    // three separator heights.
    const double third = page.find(u"Drei"_s).front().top();
    QVERIFY2(std::abs(third - (secondTop + 2 * lineSpacing)) < 0.1,
             qPrintable(QString::number(third)));
    const double thirdRowTop = page.find(u"03.01.2026"_s).front().top();
    QVERIFY2(std::abs(thirdRowTop - secondTop - 3 * 5.82) <= tolerance,
             qPrintable(QString::number(thirdRowTop - secondTop)));
}

// Remarks beyond the foot of a page go on at the top of the next, below its column header:
// every line printed once and in order, none in the footer, the separators through each part.
void TestReportPdf::rowTallerThanAPageContinues() {
    // Each line is a single word with its own number, so the words collected over all pages can be
    // compared directly with this list. A lost, repeated or swapped line shows up there.
    QStringList lines;
    for (int i = 1; i <= 80; ++i)
        lines.append(u"Zeile%1"_s.arg(i));
    PeriodReportData data = period(0);
    data.rows = {entry(u"01.01.2026"_s, lines.join(u'\n')), entry(u"02.01.2026"_s, u"Danach"_s)};
    data.rows[0].memoLineCount = 3; // the memo shows the first lines only
    Printed pdf(form().QuickRep1);
    QVERIFY(pdf.print(form().QuickRep1, data));
    QVERIFY2(pdf.read(), qPrintable(pdf.error));
    QCOMPARE(pdf.pages.size(), std::size_t(3));

    const double footerTop = margin + 190.0 - 10.58;
    QStringList printed;
    for (std::size_t p = 0; p < pdf.pages.size(); ++p) {
        // The first detail row starts below page header, title and column header on page 1, 10.58
        // + 10.58 + 7.14 = 28.30, and without the title on later pages, 10.58 + 7.14 = 17.72.
        const double rowsTop = margin + (p == 0 ? 28.30 : 17.72);
        // Stays negative when a page holds none of the lines, and the position check after the
        // loop then fails.
        double firstTop = -1;
        for (const PdfText::Word &word : pdf.pages[p].words) {
            if (!word.text.startsWith(u"Zeile"_s))
                continue;
            printed.append(word.text);
            QVERIFY2(word.box.top() >= rowsTop && word.box.bottom() <= footerTop,
                     qPrintable(word.text + u": "_s + describe(word.box)));
            if (firstTop < 0)
                firstTop = word.box.top();
        }
        // Each part begins right below the column header, as a row does.
        QVERIFY2(firstTop >= rowsTop + 0.4 && firstTop < rowsTop + 1.5,
                 qPrintable(u"page %1: %2"_s.arg(p + 1).arg(firstTop)));
    }
    QCOMPARE(printed, lines);
    QCOMPARE(pdf.pages[0].find(u"01.01.2026"_s).size(), std::size_t(1));
    QCOMPARE(pdf.pages[2].find(u"02.01.2026"_s).size(), std::size_t(1));
    QCOMPARE(pdf.pages[2].find(u"Summe:"_s).size(), std::size_t(1));

    // On the middle page the row fills the page: separators and frame from header to foot.
    QString error;
    const QImage image = PdfText::image(pdf.file, 2, &error);
    QVERIFY2(!image.isNull(), qPrintable(error));
    // The lowest bottom edge among the row's lines on the middle page. Sampling just above it
    // shows that the vertical lines reach as far down as the text.
    const double lastTop = pdf.pages[1].words.empty() ? 0 : [&] {
        double top = 0;
        for (const PdfText::Word &word : pdf.pages[1].words)
            if (word.text.startsWith(u"Zeile"_s))
                top = std::max(top, word.box.bottom());
        return top;
    }();
    // Takes millimetres on the paper, margin included, and returns the darkest of seven
    // neighbouring pixels, because rounding can place a thin line a pixel or more aside.
    auto darkest = [&](double x, double y) { // within 0.3 mm across
        int grey = 255;
        for (int dx = -3; dx <= 3; ++dx)
            grey = std::min(
                grey, qGray(image.pixel(int(std::lround(x * 10)) + dx, int(std::lround(y * 10)))));
        return grey;
    };
    // The outer values are the frame of the landscape report, the inner ones three of its column
    // separators. The upper sample at 40 mm lies inside the row, which starts at 27.72 mm on this
    // page.
    for (const double x : {0.0, 29.8, 161.0, 252.0, 277.0}) {
        QVERIFY2(darkest(margin + x, margin + 30.0) < 100, qPrintable(QString::number(x)));
        QVERIFY2(darkest(margin + x, lastTop - 0.5) < 100, qPrintable(QString::number(x)));
    }
}

// Separator positions count from the left edge of the printable area. The landscape report has the
// same five as QuickRep3 and one more at 252.0, behind the remarks. The header tops are the band
// sums 10.58 + 10.58 and, for the settlement, 10.58 + 17.5.
void TestReportPdf::linesAndFill_data() {
    QTest::addColumn<QString>("report");
    QTest::addColumn<QList<double>>("separators");
    QTest::addColumn<double>("width");
    QTest::addColumn<double>("headerTop");

    QTest::newRow("QuickRep3") << u"QuickRep3"_s << QList<double>{29.8, 53.0, 76.3, 103.8, 161.0}
                               << 190.0 << 21.16;
    QTest::newRow("QuickRep1") << u"QuickRep1"_s
                               << QList<double>{29.8, 53.0, 76.3, 103.8, 161.0, 252.0} << 277.0
                               << 21.16;
    QTest::newRow("QuickRep2") << u"QuickRep2"_s << QList<double>{116.5} << 190.0 << 28.08;
}

// On paper at 10 pixels per millimetre: separators through column header and detail rows,
// the grey column header and white rows, frames at the band edges.
void TestReportPdf::linesAndFill() {
    QFETCH(QString, report);
    QFETCH(QList<double>, separators);
    QFETCH(double, width);
    QFETCH(double, headerTop);

    Printed *raw = nullptr;
    const bool printed = printSample(report, &raw, 3);
    const std::unique_ptr<Printed> pdf(raw);
    QVERIFY2(printed, qPrintable(pdf->error));
    QString error;
    const QImage image = PdfText::image(pdf->file, 1, &error);
    QVERIFY2(!image.isNull(), qPrintable(error));

    auto grey = [&](double x, double y) { // darkest pixel within 0.3 mm across
        int darkest = 255;
        for (int dx = -3; dx <= 3; ++dx)
            darkest = std::min(darkest, qGray(image.pixel(int(std::lround((margin + x) * 10)) + dx,
                                                          int(std::lround((margin + y) * 10)))));
        return darkest;
    };
    // Reads a single pixel, since a fill colour has to match exactly and a darkest-pixel search
    // could catch a nearby line.
    auto plain = [&](double x, double y) {
        return qGray(
            image.pixel(int(std::lround((margin + x) * 10)), int(std::lround((margin + y) * 10))));
    };
    const double headerMiddle = headerTop + 7.14 / 2;
    // For the period reports this is 28.30 + 8.73 = 37.03 mm, in the second of three rows. The
    // sample for the white fill lies 0.4 mm below that row's top edge, above its text, which
    // starts at 0.8 mm.
    const double rowMiddle = headerTop + 7.14 + 5.82 * 1.5; // second row, below any text
    const double rowTextFree = headerTop + 7.14 + 5.82 + 0.4;
    for (const double x : separators) {
        const QString where = u"separator at %1"_s.arg(x);
        QVERIFY2(grey(x, headerMiddle) < 100, qPrintable(where));
        QVERIFY2(grey(x, rowMiddle) < 100, qPrintable(where));
        // 0.8 mm to the left of the separator is outside the line itself, so the pixel shows the
        // fill: grey in the header, white in the row.
        QCOMPARE(plain(x - 0.8, headerTop + 0.8), 192);
        QCOMPARE(plain(x - 0.8, rowTextFree), 255);
    }
    for (const double x : {0.0, width}) {
        QVERIFY2(grey(x, headerMiddle) < 100, qPrintable(u"frame at %1"_s.arg(x)));
        QVERIFY2(grey(x, rowMiddle) < 100, qPrintable(u"frame at %1"_s.arg(x)));
    }
    QCOMPARE(plain(-1.0, headerMiddle), 255);
}

// By the band heights, 150 rows fill four pages, so the range leaves out one at each end. The
// callback runs before each printed page with its number in the report, the pages done so far and
// the size of the range.
void TestReportPdf::printsThePageRangeWithProgress() {
    Printed pdf(form().QuickRep3);
    pdf.printer.setPrintRange(QPrinter::PageRange);
    pdf.printer.setFromTo(2, 3);
    QList<QList<int>> calls;
    QVERIFY(pdf.print(form().QuickRep3, period(150), [&](int page, int printed, int total) {
        calls.append({page, printed, total});
        return true;
    }));
    QCOMPARE(calls, (QList<QList<int>>{{2, 0, 2}, {3, 1, 2}}));
    QVERIFY2(pdf.read(), qPrintable(pdf.error));
    QCOMPARE(pdf.pages.size(), std::size_t(2));
    for (std::size_t p = 0; p < pdf.pages.size(); ++p) {
        const QStringList words = pdf.pages[p].texts();
        const qsizetype label = words.indexOf(u"Seite:"_s);
        QVERIFY(label >= 0 && label + 1 < words.size());
        // The pages keep their numbers from the whole report: the first page of the PDF is
        // numbered 2, not 1.
        QCOMPARE(words[label + 1], QString::number(p + 2));
        QCOMPARE(pdf.pages[p].find(u"Monatsübersicht: Januar 2026"_s).size(), std::size_t(0));
    }
    QCOMPARE(pdf.printer.docName(), u"Monatsübersicht: Januar 2026"_s);
}

void TestReportPdf::cancelStopsThePrint() {
    Printed pdf(form().QuickRep2);
    int calls = 0;
    // The callback agrees to page 1 and refuses page 2. print() must then return false and not ask
    // again, although the 150 rows need more pages.
    QVERIFY(!pdf.print(form().QuickRep2, settlement(150), [&](int page, int, int) {
        ++calls;
        return page < 2;
    }));
    QCOMPARE(calls, 2);
}

QTEST_MAIN(TestReportPdf)
#include "tst_reportpdf.moc"
