/*
 * Describes the working-time account as a Content: row heights, captions, totals and two painting
 * callbacks, which the TQuickRep base class then puts on pages. Both paint and print build that
 * Content afresh from the data and differ in that print also names the job and passes on progress.
 * One table of column edges places captions, cells, totals and separators, so they stay in line
 * with each other.
 */
#include "reports/TAccountReport.h"

#include "reports/TPeriodReport.h"
#include "reports/TReportCanvas.h"
#include "reports/TSettlementReport.h"

#include <QColor>
#include <QPrinter>

using namespace Qt::StringLiterals;

namespace {

constexpr double boxLeft = 2.1;
constexpr double boxRight = 188.7;
constexpr double titleTop = 0.8;
constexpr double subtitleTop = 9.3;
constexpr double valueTop = 0.8;
// Room kept between a value and the separator on its left.
constexpr double gap = 0.4;
// Distance of right-aligned text from the right edge of its column.
constexpr double inset = 1.5;
// The right edge of each column; the first starts at boxLeft.
constexpr double columnRight[] = {86.0, 106.5, 127.0, 147.5, 168.0, 188.5};
// One caption per entry of columnRight, in the same order as the cells of AccountReportData::Row.
const char16_t *const captions[] = {u"Zeitraum",   u"Soll",      u"Ist",
                                    u"Gutschrift", u"Differenz", u"Saldo"};

} // namespace

TAccountReport::TAccountReport() : TQuickRep(QPageLayout::Portrait) {}

// The callbacks hold data by reference, so it must outlive the returned Content. The callers meet
// this by using the Content within the same call that received data.
TQuickRep::Content TAccountReport::content(const AccountReportData &data) const {
    Content content;
    content.titleHeight = TSettlementReport::titleHeight;
    content.detailHeights.assign(data.rows.size(), TPeriodReport::detailHeight);
    // Five lines part six columns; the last edge, 188.5, gets none.
    for (int i = 0; i < 5; ++i)
        content.separators.push_back(columnRight[i]);
    content.captions.push_back({QString::fromUtf16(captions[0]), boxLeft});
    // The numbers stand right-aligned, and so do their captions.
    for (int i = 1; i < 6; ++i)
        content.captions.push_back(
            {QString::fromUtf16(captions[i]), columnRight[i] - inset, Qt::AlignRight});
    // The totals start at the second column, so sum[0] (Soll) belongs to columnRight[1]. Its text
    // ends at 106.5 - 1.5 = 105.0 and has 105.0 - 86.0 - 0.4 = 18.6 mm of room.
    for (int i = 1; i < 6; ++i)
        content.totals.push_back({data.sum[size_t(i - 1)], columnRight[i] - inset,
                                  columnRight[i] - inset - columnRight[i - 1] - gap});
    content.printedAt = data.printedAt;
    content.pageLabelLeft = 171.5;
    content.pageNumberLeft = 182.0;
    content.paintTitle = [&data](TReportCanvas &canvas) {
        canvas.centredText(boxLeft, boxRight, titleTop, data.title, TReportCanvas::font(20, true));
        canvas.centredText(boxLeft, boxRight, subtitleTop, data.subtitle,
                           TReportCanvas::font(16, true));
    };
    content.paintDetail = [&data](TReportCanvas &canvas, int index) {
        const AccountReportData::Row &row = data.rows[size_t(index)];
        const QFont font = TReportCanvas::font(10);
        canvas.frame(Qt::white);
        // row must have as many cells as columnRight has edges, here six.
        canvas.cellRow(boxLeft, valueTop, columnRight, row, inset, gap, font);
        for (int i = 0; i < 5; ++i)
            canvas.verticalLine(columnRight[i], canvas.bandHeight());
    };
    return content;
}

bool TAccountReport::paint(QPagedPaintDevice &device, const AccountReportData &data) const {
    return paintContent(device, content(data));
}

bool TAccountReport::print(QPrinter &printer, const AccountReportData &data,
                           const PageProgress &progress) const {
    printer.setDocName(data.title);
    return printContent(printer, content(data), progress);
}
