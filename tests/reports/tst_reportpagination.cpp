/*
 * Checks the arithmetic that spreads report bands over pages, and the order in which pages are
 * printed, without painting anything. Most tests hand paginate() a page height, a title height and
 * a list of row heights in millimetres and examine the bands it returns; the data slots hold the
 * cases. One test looks at general rules over whole page lists, another at exact positions, and a
 * third at rows that must be parted. Two smaller ones cover the height of a period row and
 * TQuickRep::pageSequence(). Expected heights are mostly written as numbers, so a changed layout
 * constant shows up here.
 */
#include "reports/TPeriodReport.h"
#include "reports/TQuickRep.h"
#include "reports/TReportPagination.h"
#include "reports/TSettlementReport.h"

#include <QPageRanges>
#include <QTest>

#include <cmath>

using namespace Qt::StringLiterals;
using Kind = TReportPagination::Kind;
using Pages = std::vector<TReportPagination::Page>;

// The test tables pass their cells through Qt's meta type system; this makes the vector types
// known to it.
Q_DECLARE_METATYPE(std::vector<double>)
Q_DECLARE_METATYPE(std::vector<int>)

namespace {

constexpr double portraitHeight = 277.0;
constexpr double landscapeHeight = 190.0;
// Height of a row with a single line of text, in millimetres.
constexpr double detail = 5.82;
// Positions are sums of many doubles, so they are compared to a hundredth of a millimetre, not
// exactly.
constexpr double tolerance = 0.01;

bool near(double actual, double expected) {
    return std::abs(actual - expected) < tolerance;
}

std::vector<double> repeated(int count, double height) {
    return std::vector<double>(count, height);
}

// Text for failure messages; the kind appears as its number in the enum.
QString describe(const TReportPagination::Band &band) {
    return u"band %1 row %2 at %3 mm, %4 mm high"_s.arg(int(band.kind))
        .arg(band.row)
        .arg(band.top)
        .arg(band.height);
}

} // namespace

class TestReportPagination : public QObject {
    Q_OBJECT

private slots:
    void pagesHoldEveryBandInOrder_data();
    void pagesHoldEveryBandInOrder();
    void bandPositions_data();
    void bandPositions();
    void rowTallerThanAPageContinues_data();
    void rowTallerThanAPageContinues();
    void landscapeSeparators_data();
    void landscapeSeparators();
    void pageSequence_data();
    void pageSequence();
};

void TestReportPagination::pagesHoldEveryBandInOrder_data() {
    QTest::addColumn<double>("pageHeight");
    QTest::addColumn<double>("titleHeight");
    QTest::addColumn<std::vector<double>>("heights");

    const double period = TPeriodReport::titleHeight;
    const double settlement = TSettlementReport::titleHeight;
    QTest::newRow("no rows") << portraitHeight << period << std::vector<double>();
    QTest::newRow("one row") << portraitHeight << period << repeated(1, detail);
    // The rows begin at 10.58 + 10.58 + 7.14 = 28.30 mm and the footer at 277 - 10.58 = 266.42 mm.
    // 39 rows end at 255.28 mm, and the summary of 8.47 mm still fits, ending at 263.75 mm.
    QTest::newRow("first page nearly full") << portraitHeight << period << repeated(39, detail);
    // 40 rows end at 261.10 mm; the summary would reach 269.57 mm and moves to page two.
    QTest::newRow("summary pushed over") << portraitHeight << period << repeated(40, detail);
    // The 41st row would end at 266.92 mm, half a millimetre into the footer.
    QTest::newRow("first row of page two") << portraitHeight << period << repeated(41, detail);
    // 40 rows on the first page and 42 on each of the next five use up all 250, and the last of
    // these pages has no room for the summary, which stands on a seventh.
    QTest::newRow("long list") << portraitHeight << period << repeated(250, detail);
    QTest::newRow("settlement long list") << portraitHeight << settlement << repeated(120, detail);
    QTest::newRow("landscape long list") << landscapeHeight << period << repeated(90, detail);
    // Heights from 5.82 to 40.74 mm: uneven, but each far below the room of a page, so none is
    // parted.
    std::vector<double> mixed;
    for (int i = 0; i < 60; ++i)
        mixed.push_back(detail * (1 + i % 7));
    QTest::newRow("landscape rows of many heights") << landscapeHeight << period << mixed;
}

// Every row once and in order, every page with page header, column header and footer, the
// title on the first page only, the summary after the last row, nothing overlapping or below
// the footer, and no page break while the next band would still have fitted.
void TestReportPagination::pagesHoldEveryBandInOrder() {
    QFETCH(double, pageHeight);
    QFETCH(double, titleHeight);
    QFETCH(std::vector<double>, heights);

    const Pages pages = TReportPagination::paginate(pageHeight, titleHeight, heights);
    QVERIFY(!pages.empty());
    const double footerTop = pageHeight - 10.58;
    // Runs on across the pages, so a row lost, doubled or out of order at a page break is noticed.
    int nextRow = 0;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const auto &bands = pages[p].bands;
        const bool first = p == 0;
        const bool last = p + 1 == pages.size();
        // Page header, column header and footer at least, and the title on the first page. This
        // also makes the fixed indexes below valid.
        QVERIFY(bands.size() >= (first ? 4u : 3u));
        QCOMPARE(bands.front().kind, Kind::PageHeader);
        QCOMPARE(bands.front().top, 0.0);
        QCOMPARE(bands[1].kind, first ? Kind::Title : Kind::ColumnHeader);
        if (first)
            QCOMPARE(bands[2].kind, Kind::ColumnHeader);
        QCOMPARE(bands.back().kind, Kind::PageFooter);
        QVERIFY(near(bands.back().top, footerTop));

        double y = 0;
        // Leaves out the footer, which stands at a fixed height instead of following the band
        // before it. For the others, each top must equal the end of the band before, which rules
        // out gaps as well as overlaps.
        for (std::size_t b = 0; b + 1 < bands.size(); ++b) {
            const TReportPagination::Band &band = bands[b];
            QVERIFY2(near(band.top, y), qPrintable(describe(band)));
            y = band.top + band.height;
            QVERIFY2(y <= footerTop + tolerance, qPrintable(describe(band)));
            if (band.kind == Kind::Detail) {
                QCOMPARE(band.row, nextRow);
                QVERIFY(near(band.height, heights[nextRow]));
                ++nextRow;
            }
            // Compared in both directions: the title must be here and may be nowhere else, and the
            // next line does the same for the summary, just before the footer of the last page.
            QCOMPARE(band.kind == Kind::Title, first && b == 1);
            QCOMPARE(band.kind == Kind::Summary, last && b + 2 == bands.size());
        }
        if (!last) {
            // What would have come next: the following row or, once all are placed, the summary.
            // With 40 rows the first page ends at 261.10 mm, and 261.10 + 8.47 lies beyond 266.42,
            // so that break is right.
            const double next = nextRow < int(heights.size()) ? heights[nextRow] : 8.47;
            QVERIFY2(y + next > footerTop, qPrintable(u"page %1 broken early"_s.arg(p + 1)));
        }
    }
    // Catches rows missing at the end, which the comparison inside the loop cannot see.
    QCOMPARE(nextRow, int(heights.size()));
}

// page and band count from 0; a band of -1 means the last one on the page.
void TestReportPagination::bandPositions_data() {
    QTest::addColumn<double>("titleHeight");
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("band");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<double>("top");
    QTest::addColumn<double>("height");

    const double period = TPeriodReport::titleHeight;
    const double settlement = TSettlementReport::titleHeight;
    QTest::newRow("page header") << period << 0 << 0 << Kind::PageHeader << 0.0 << 10.58;
    QTest::newRow("period title") << period << 0 << 1 << Kind::Title << 10.58 << 10.58;
    QTest::newRow("period column header")
        << period << 0 << 2 << Kind::ColumnHeader << 21.16 << 7.14;
    QTest::newRow("period first row") << period << 0 << 3 << Kind::Detail << 28.30 << detail;
    QTest::newRow("settlement title") << settlement << 0 << 1 << Kind::Title << 10.58 << 17.5;
    // 10.58 + 17.5 = 28.08 mm: the taller title pushes the column header down.
    QTest::newRow("settlement column header")
        << settlement << 0 << 2 << Kind::ColumnHeader << 28.08 << 7.14;
    QTest::newRow("column header of page two")
        << period << 1 << 1 << Kind::ColumnHeader << 10.58 << 7.14;
    // 10.58 + 7.14 = 17.72 mm, as there is no title from the second page on.
    QTest::newRow("first row of page two") << period << 1 << 2 << Kind::Detail << 17.72 << detail;
    QTest::newRow("footer") << period << 1 << -1 << Kind::PageFooter << 266.42 << 10.58;
}

void TestReportPagination::bandPositions() {
    QFETCH(double, titleHeight);
    QFETCH(int, page);
    QFETCH(int, band);
    QFETCH(Kind, kind);
    QFETCH(double, top);
    QFETCH(double, height);

    // With rows of 5.82 mm, 100 of them fill two pages and part of a third, so page two exists and
    // is full.
    const Pages pages = TReportPagination::paginate(portraitHeight, titleHeight,
                                                    repeated(100, TPeriodReport::detailHeight));
    QVERIFY(int(pages.size()) > page);
    const auto &bands = pages[page].bands;
    const TReportPagination::Band &actual = band < 0 ? bands.back() : bands[band];
    QCOMPARE(actual.kind, kind);
    QVERIFY2(near(actual.top, top), qPrintable(describe(actual)));
    QVERIFY2(near(actual.height, height), qPrintable(describe(actual)));
}

void TestReportPagination::rowTallerThanAPageContinues_data() {
    QTest::addColumn<double>("height");
    QTest::addColumn<std::vector<double>>("breaks");
    // How much of the row each part shows, page by page; a part after the first stands 0.8 mm
    // lower in its band.
    QTest::addColumn<std::vector<double>>("parts");

    // The room for a row: 190 - 10.58 below the headers of 17.72 mm.
    const double room = landscapeHeight - 10.58 - 17.72;
    // The parts are 161.7, 160.9 and 77.4 mm, together 400.
    QTest::newRow("no breaks: parted where the room ends")
        << 400.0 << std::vector<double>()
        << std::vector{room, room - 0.8, 400.0 - room - (room - 0.8)};
    std::vector<double> lines; // breaks every 4 mm, from 4.8 mm on
    for (double at = 4.8; at < 400.0; at += 4.0)
        lines.push_back(at);
    // The last break within each page's room of 161.7 mm (160.9 below a part's lead): 160.8,
    // then 160.8 + 160.0.
    QTest::newRow("parted between lines")
        << 400.0 << lines << std::vector{160.8, 160.0, 400.0 - 320.8};
    // A row that just fits is not parted, although it has breaks where it could be.
    QTest::newRow("exactly one page of room") << room << lines << std::vector{room};
    // The only break lies at 190 mm, past the 161.7 mm of room, so the row is parted where the
    // room ends, leaving 38.3 mm.
    QTest::newRow("breaks beyond the room only")
        << 200.0 << std::vector{190.0} << std::vector{room, 200.0 - room};
}

// A row taller than a page starts on a page of its own and goes on, part by part, on the
// pages after it, each part below the column header; the rows after it follow.
void TestReportPagination::rowTallerThanAPageContinues() {
    QFETCH(double, height);
    QFETCH(std::vector<double>, breaks);
    QFETCH(std::vector<double>, parts);

    // The tall row stands between two ordinary ones; the last argument lists the places where each
    // row may be parted, empty for those two.
    const Pages pages = TReportPagination::paginate(landscapeHeight, TPeriodReport::titleHeight,
                                                    {detail, height, detail}, {{}, breaks, {}});
    // Band 3 follows page header, title and column header. Row 0 ends at 34.12 mm, yet the tall
    // row leaves the remaining 145.30 mm unused and starts on the second page.
    QCOMPARE(pages[0].bands[3].row, 0);
    double offset = 0;
    for (std::size_t part = 0; part < parts.size(); ++part) {
        const auto &bands = pages[1 + part].bands;
        QCOMPARE(bands[1].kind, Kind::ColumnHeader);
        const TReportPagination::Band &band = bands[2];
        QCOMPARE(band.kind, Kind::Detail);
        QCOMPARE(band.row, 1);
        QVERIFY2(near(band.top, 17.72), qPrintable(describe(band)));
        // The lead belongs to the band's height but not to the row: offset counts only row content
        // already shown. Without breaks the second part has offset 161.7 and a band of 0.8 + 160.9
        // mm.
        const double lead = part > 0 ? 0.8 : 0.0;
        QVERIFY2(near(band.height, lead + parts[part]), qPrintable(describe(band)));
        QVERIFY2(near(band.offset, offset), qPrintable(describe(band)));
        QVERIFY2(band.top + band.height <= landscapeHeight - 10.58 + tolerance,
                 qPrintable(describe(band)));
        offset += parts[part];
    }
    QVERIFY(near(offset, height));
    // The first page holds no part, so the last part is on the page with this index.
    const std::size_t last = parts.size();
    const auto &after = pages[last].bands;
    // The row after it shares the page if it fits above the footer. After a last part of 77.4 mm
    // it ends at 101.74 mm and stays; after a part that fills the room it opens the next page, as
    // band 2 below the column header.
    const bool nextOnSamePage = 17.72 + after[2].height + detail <= landscapeHeight - 10.58;
    const TReportPagination::Band &next = nextOnSamePage ? after[3] : pages[last + 1].bands[2];
    QCOMPARE(next.row, 2);
    QCOMPARE(next.offset, 0.0);
}

// The expected heights agree with the larger of two: 5.82 mm for each memo line, and 5.82 mm plus
// 4 mm for each further remark line, never less than one row. Eight remark lines with two memo
// lines give 33.82 against 11.64 mm.
void TestReportPagination::landscapeSeparators_data() {
    QTest::addColumn<int>("remarkLines");
    QTest::addColumn<int>("memoLines");
    QTest::addColumn<double>("bandHeight");

    // Line spacing of the remarks: 4 mm. The separators run through the whole band.
    QTest::newRow("no remarks") << 0 << 0 << 5.82;
    QTest::newRow("one line") << 1 << 1 << 5.82;
    QTest::newRow("two lines") << 2 << 2 << 11.64;
    QTest::newRow("five memo lines") << 5 << 5 << 29.10;
    QTest::newRow("memo wider than the print") << 8 << 2 << 5.82 + 7 * 4.0;
    QTest::newRow("memo narrower than the print") << 1 << 5 << 29.10;
    // A count below zero still gives the height of one row.
    QTest::newRow("negative memo count") << 0 << -1 << 5.82;
}

void TestReportPagination::landscapeSeparators() {
    QFETCH(int, remarkLines);
    QFETCH(int, memoLines);
    QFETCH(double, bandHeight);

    const double height = TPeriodReport::detailBandHeight(remarkLines, memoLines, 4.0);
    QVERIFY2(near(height, bandHeight), qPrintable(QString::number(height)));
}

// Pages count from 1; a from of 0 stands for no range, which means all pages.
void TestReportPagination::pageSequence_data() {
    QTest::addColumn<int>("pageCount");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<bool>("lastPageFirst");
    QTest::addColumn<std::vector<int>>("sequence");

    QTest::newRow("all pages") << 3 << 0 << 0 << 1 << false << false << std::vector{1, 2, 3};
    QTest::newRow("from two to three") << 4 << 2 << 3 << 1 << false << false << std::vector{2, 3};
    // The range is cut to the pages there are; one wholly past the end, as in the next row, prints
    // nothing.
    QTest::newRow("range beyond the end") << 2 << 2 << 9 << 1 << false << false << std::vector{2};
    QTest::newRow("range after the end")
        << 2 << 5 << 9 << 1 << false << false << std::vector<int>();
    QTest::newRow("collated copies")
        << 3 << 0 << 0 << 2 << true << false << std::vector{1, 2, 3, 1, 2, 3};
    QTest::newRow("uncollated copies")
        << 3 << 0 << 0 << 2 << false << false << std::vector{1, 1, 2, 2, 3, 3};
    QTest::newRow("last page first") << 3 << 0 << 0 << 1 << false << true << std::vector{3, 2, 1};
    // Reversal works within each copy: pages 2 and 3 come out as 3, 2 and then 3, 2 again.
    QTest::newRow("range, copies, last first")
        << 5 << 2 << 3 << 2 << true << true << std::vector{3, 2, 3, 2};
    QTest::newRow("no copies counts as one")
        << 2 << 0 << 0 << 0 << true << false << std::vector{1, 2};
}

void TestReportPagination::pageSequence() {
    QFETCH(int, pageCount);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(bool, lastPageFirst);
    QFETCH(std::vector<int>, sequence);

    // Left empty when from is 0, as QPageRanges takes only pages from 1 on.
    QPageRanges ranges;
    if (from > 0)
        ranges.addRange(from, to);
    QCOMPARE(TQuickRep::pageSequence(pageCount, ranges, copies, collate, lastPageFirst), sequence);
}

// Runs without an application object, which is enough for plain arithmetic; a test that measures
// fonts would need QTEST_MAIN.
QTEST_APPLESS_MAIN(TestReportPagination)
#include "tst_reportpagination.moc"
