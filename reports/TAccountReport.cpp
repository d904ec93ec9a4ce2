/*
 * Describes the account table as a portrait Content with totals under the five number columns and
 * two centred title lines. Captions, cells and totals take their positions from columnRight, so
 * they move together. The painting lambdas refer to data, which must live until painting is done.
 */
#include "reports/TAccountReport.h"

#include "reports/TReportCanvas.h"
#include "reports/TSettlementReport.h"

#include <QColor>

using namespace Qt::StringLiterals;

namespace {

using namespace TableMeasures;

// The right edge of each column; the first starts at boxLeft.
constexpr double columnRight[] = {86.0, 106.5, 127.0, 147.5, 168.0, 188.5};
// One caption per column, in the order of columnRight; the loops below count to the same six.
const char16_t *const captions[] = {u"Zeitraum",   u"Soll",      u"Ist",
                                    u"Gutschrift", u"Differenz", u"Saldo"};

} // namespace

// Only the inner edges, 86.0 to 168.0, are passed on; 188.5 closes the last column.
TQuickRep::Content TAccountReport::content(const AccountReportData &data) const {
    Content content =
        portraitTable(TSettlementReport::titleHeight, data.rows.size(),
                      {std::begin(columnRight), std::end(columnRight) - 1}, data.printedAt,
                      [&data](TReportCanvas &canvas, int index) {
                          canvas.cellRow(boxLeft, valueTop, columnRight, data.rows[size_t(index)],
                                         inset, gap, TReportCanvas::font(10));
                      });
    content.captions.push_back({QString::fromUtf16(captions[0]), boxLeft});
    // The numbers stand right-aligned, and so do their captions.
    for (int i = 1; i < 6; ++i)
        content.captions.push_back(
            {QString::fromUtf16(captions[i]), columnRight[i] - inset, Qt::AlignRight});
    // data.sum has no entry for Zeitraum, hence i - 1. Soll's total ends at 106.5 - inset and has
    // 20.5 - inset - gap of room.
    for (int i = 1; i < 6; ++i)
        content.totals.push_back({data.sum[size_t(i - 1)], columnRight[i] - inset,
                                  columnRight[i] - inset - columnRight[i - 1] - gap});
    content.paintTitle = [&data](TReportCanvas &canvas) {
        canvas.centredText(boxLeft, boxRight, titleTop, data.title, TReportCanvas::font(20, true));
        canvas.centredText(boxLeft, boxRight, subtitleTop, data.subtitle,
                           TReportCanvas::font(16, true));
    };
    return content;
}
