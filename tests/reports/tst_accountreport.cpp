/*
 * Checks where the account report puts its text on paper. Made-up figures are painted into a PDF
 * in a temporary folder, the PDF is read back as text with bounding boxes, and the tests compare
 * the edges of those boxes. Texts are found by their wording, so a text looked up on its own has
 * to occur exactly once on the page; the sample data is chosen for that.
 */
#include "PdfText.h"
#include "reports/TAccountReport.h"
#include "reports/TReportPagination.h"
#include "reports/TSettlementReport.h"

#include <QLocale>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestAccountReport : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void summeLineHoldsTheTotals_data();
    void summeLineHoldsTheTotals();
    void subtitleKeepsClearOfTheTable();
};

namespace {

constexpr double margin = 10;
// Edges that should coincide may differ by this much, which absorbs rounding in the PDF and in the
// font measurements.
constexpr double tolerance = 0.5;

// Two months; the totals are made up so that each appears once on the paper.
AccountReportData sample() {
    AccountReportData data;
    data.title = u"Arbeitszeitkonto: 2026 (monatlich)"_s;
    data.subtitle = u"Resturlaub 2026: 22 Tage"_s;
    data.printedAt = QDateTime(QDate(2026, 3, 1), QTime(9, 15, 42));
    data.rows = {
        {u"Januar 2026"_s, u"160:00"_s, u"162:30"_s, u"00:00"_s, u"02:30"_s, u"02:30"_s},
        {u"Februar 2026"_s, u"152:00"_s, u"110:00"_s, u"40:00"_s, u"-02:00"_s, u"00:30"_s}};
    // The last three totals are deliberately not the column sums. A true 40:00 would also be found
    // in February's credit, and a true 00:30 in February's balance and in both the Differenz and
    // Saldo totals.
    data.sum = {u"312:00"_s, u"272:30"_s, u"40:01"_s, u"00:31"_s, u"00:32"_s};
    return data;
}

// Returns false with the reason in error, and fills page only on success. Exactly one page is
// required, because the tests compare positions within a single page.
bool printed(const AccountReportData &data, const QTemporaryDir &dir, PdfText::Page *page,
             QString *error) {
    const QString file = dir.filePath(u"konto.pdf"_s);
    {
        // The inner block ends the writer's life, which finishes the file; reading it earlier
        // would meet an incomplete PDF.
        QPdfWriter writer(file);
        const TAccountReport report;
        writer.setPageLayout(report.pageLayout());
        if (!report.paint(writer, data)) {
            *error = u"not painted"_s;
            return false;
        }
    }
    std::vector<PdfText::Page> pages;
    if (!PdfText::read(file, &pages, error))
        return false;
    if (pages.size() != 1) {
        *error = u"%1 pages"_s.arg(pages.size());
        return false;
    }
    *page = pages[0];
    return true;
}

// Gives a null rectangle both when the text is missing and when it occurs more than once, so an
// ambiguous match cannot pass for the right one. Callers test isNull() before they rely on the
// position.
QRectF only(const PdfText::Page &page, const QString &text) {
    const std::vector<QRectF> found = page.find(text);
    return found.size() == 1 ? found[0] : QRectF();
}

} // namespace

void TestAccountReport::initTestCase() {
    // Code that uses the default locale then formats in German, whatever the machine is set to.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

void TestAccountReport::summeLineHoldsTheTotals_data() {
    QTest::addColumn<int>("column"); // 1 Soll … 5 Saldo
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("value"); // of the first row
    QTest::addColumn<QString>("total");

    QTest::newRow("Soll") << 1 << u"Soll"_s << u"160:00"_s << u"312:00"_s;
    QTest::newRow("Ist") << 2 << u"Ist"_s << u"162:30"_s << u"272:30"_s;
    QTest::newRow("Gutschrift") << 3 << u"Gutschrift"_s << u"00:00"_s << u"40:01"_s;
    QTest::newRow("Differenz") << 4 << u"Differenz"_s << u"02:30"_s << u"00:31"_s;
    QTest::newRow("Saldo") << 5 << u"Saldo"_s << u"02:30"_s << u"00:32"_s;
}

// Each total stands on the line of "Summe:", right-aligned under its column's numbers, and the
// column's caption right-aligned above them.
void TestAccountReport::summeLineHoldsTheTotals() {
    QFETCH(int, column);
    QFETCH(QString, caption);
    QFETCH(QString, value);
    QFETCH(QString, total);

    QTemporaryDir dir;
    PdfText::Page page;
    QString error;
    QVERIFY2(printed(sample(), dir, &page, &error), qPrintable(error));
    const QRectF summe = only(page, u"Summe:"_s);
    const QRectF january = only(page, u"Januar 2026"_s);
    QVERIFY(!summe.isNull() && !january.isNull());

    const QRectF sum = only(page, total);
    QVERIFY2(!sum.isNull(), qPrintable(total));
    QVERIFY2(std::abs(sum.top() - summe.top()) < tolerance, qPrintable(QString::number(sum.top())));
    // The value of that column in the first row: the one on January's line, in column order.
    std::vector<QRectF> values = page.find(value);
    // Boxes on other lines go, so that a value repeated further down the page cannot be taken for
    // January's.
    std::erase_if(
        values, [&](const QRectF &box) { return std::abs(box.top() - january.top()) > tolerance; });
    // Sorted from left to right, the index of a box follows the order of the columns.
    std::sort(values.begin(), values.end(),
              [](const QRectF &a, const QRectF &b) { return a.left() < b.left(); });
    // For Saldo the second 02:30 on the line is the right one, so index 1 is used; in the other
    // columns the first match is.
    const int sameBefore = column == 5 ? 1 : 0; // 02:30 stands in Differenz and Saldo
    QVERIFY(int(values.size()) > sameBefore);
    const QRectF cell = values[size_t(sameBefore)];
    // Right edges are compared because the texts differ in width while their columns are
    // right-aligned.
    QVERIFY2(std::abs(sum.right() - cell.right()) < tolerance,
             qPrintable(u"%1 %2"_s.arg(sum.right()).arg(cell.right())));
    const QRectF head = only(page, caption);
    QVERIFY2(!head.isNull(), qPrintable(caption));
    QVERIFY2(std::abs(head.right() - cell.right()) < tolerance,
             qPrintable(u"%1 %2"_s.arg(head.right()).arg(cell.right())));
    // A caption such as Gutschrift may be wider than its numbers, but must not start 20 mm or more
    // to their left.
    QVERIFY(head.left() > cell.left() - 20);
}

// The second title line ends above the column header's frame, with room to spare.
void TestAccountReport::subtitleKeepsClearOfTheTable() {
    QTemporaryDir dir;
    PdfText::Page page;
    QString error;
    QVERIFY2(printed(sample(), dir, &page, &error), qPrintable(error));
    const QRectF subtitle = only(page, u"Resturlaub 2026: 22 Tage"_s);
    QVERIFY(!subtitle.isNull());
    // Measured from the paper edge like the boxes, hence the margin in front of the header and
    // title heights.
    const double headerTop =
        margin + TReportPagination::pageHeaderHeight + TSettlementReport::titleHeight;
    QVERIFY2(subtitle.bottom() < headerTop - 0.5,
             qPrintable(u"%1 %2"_s.arg(subtitle.bottom()).arg(headerTop)));
    QVERIFY(subtitle.top() > only(page, u"Arbeitszeitkonto: 2026 (monatlich)"_s).bottom());
}

QTEST_MAIN(TestAccountReport)
#include "tst_accountreport.moc"
