/*
 * Describes the findings table as a portrait Content: five left-aligned text columns under three
 * centred title lines. Only left edges are listed, and columnRight derives where each column ends.
 * Cells and title are painted later through lambdas that refer to data, so data must live until
 * painting is done.
 */
#include "reports/TLawReport.h"

#include "reports/TReportCanvas.h"

#include <QColor>

using namespace Qt::StringLiterals;

namespace {

using namespace TableMeasures;

constexpr double summaryTop = 15.5;
// Leaves 7.5 mm below summaryTop for the summary line.
constexpr double titleHeight = 23.0;
// The left edge of each column; the last ends at boxRight.
constexpr double columnLeft[] = {boxLeft, 46.0, 57.0, 106.0, 138.0};

// Column 1 ends at 57.0, where column 2 begins; column 4 has no successor and ends at boxRight.
double columnRight(size_t column) {
    return column + 1 < std::size(columnLeft) ? columnLeft[column + 1] : boxRight;
}

} // namespace

TQuickRep::Content TLawReport::content(const LawReportData &data) const {
    Content content = portraitTable(
        titleHeight, data.rows.size(), {std::begin(columnLeft) + 1, std::end(columnLeft)},
        data.printedAt, [&data](TReportCanvas &canvas, int index) {
            const LawReportData::Row &row = data.rows[size_t(index)];
            // A point smaller than the other reports: the longest texts of each column side by
            // side.
            const QFont font = TReportCanvas::font(9);
            for (size_t i = 0; i < row.size(); ++i) {
                const double left = columnLeft[i] + inset;
                // Column 1 gets its 11.0 mm less an inset on both sides.
                canvas.leftText(left, valueTop, columnRight(i) - left - inset, row[i], font);
            }
        });
    const QString captions[] = {u"Datum"_s, u"§"_s, u"Regel"_s, u"Wert"_s, u"Grenze"_s};
    for (size_t i = 0; i < std::size(columnLeft); ++i)
        content.captions.push_back({captions[i], columnLeft[i] + (i == 0 ? 0 : inset)});
    content.totals.push_back({data.count, boxRight - inset, 60});
    content.paintTitle = [&data](TReportCanvas &canvas) {
        canvas.centredText(boxLeft, boxRight, titleTop, data.title, TReportCanvas::font(20, true));
        canvas.centredText(boxLeft, boxRight, subtitleTop, data.subtitle, TReportCanvas::font(12));
        canvas.centredText(boxLeft, boxRight, summaryTop, data.summary, TReportCanvas::font(10));
    };
    return content;
}
