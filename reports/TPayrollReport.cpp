#include "reports/TPayrollReport.h"

#include "reports/TReportCanvas.h"
#include "rules/PayrollBands.h"

#include <QColor>

using namespace Qt::StringLiterals;

namespace {

using namespace TableMeasures;

constexpr double bandsTop = 17.0;
constexpr double bandHeight = 5.2;
// The band table under the title: the right edge of each column.
constexpr double bandLeft = 30.0;
constexpr double bandRight[] = {75.0, 100.0, 125.0, 160.0};
// The detail rows: the right edge of each column; the first starts at boxLeft. The bands get
// the room of their widest caption, "Feiertag 125 %", with the insets of the other reports.
constexpr double columnRight[] = {26.0, 38.0, 50.0, 77.7, 105.4, 133.1, 160.8, 188.5};
constexpr int firstBand = 3;

} // namespace

TQuickRep::Content TPayrollReport::content(const PayrollReportData &data) const {
    // Without times the month has the room of Von and Bis too.
    const int firstLine = data.times ? 0 : firstBand - 1;
    Content content = portraitTable(
        bandsTop + bandHeight * double(data.bands.size() + 1) + 4, data.details.size(),
        {std::begin(columnRight) + firstLine, std::end(columnRight) - 1}, data.printedAt,
        [&data](TReportCanvas &canvas, int index) {
            const PayrollReportData::DetailRow &row = data.details[size_t(index)];
            const QFont font = TReportCanvas::font(10);
            if (data.times) {
                canvas.cellRow(boxLeft, valueTop, columnRight, row, inset, gap, font);
            } else {
                std::array<QString, 6> cells{row[0]};
                std::copy(row.begin() + firstBand, row.end(), cells.begin() + 1);
                canvas.cellRow(boxLeft, valueTop, std::span(columnRight).subspan(firstBand - 1),
                               cells, inset, gap, font);
            }
        });
    // The times and hours stand right-aligned, and so do their captions.
    content.captions.push_back({data.firstCaption, boxLeft});
    if (data.times) {
        content.captions.push_back({u"Von"_s, columnRight[1] - inset, Qt::AlignRight});
        content.captions.push_back({u"Bis"_s, columnRight[2] - inset, Qt::AlignRight});
    }
    for (int band = 0; band < PayrollBands::bandCount; ++band)
        content.captions.push_back({PayrollBands::caption(PayrollBands::Band(band)),
                                    columnRight[band + firstBand] - inset, Qt::AlignRight});
    // The hours of each band together, under its column.
    for (size_t band = 0; band < data.bandSums.size(); ++band) {
        const double right = columnRight[band + firstBand];
        content.totals.push_back({data.bandSums[band], right - inset,
                                  right - columnRight[band + firstBand - 1] - 2 * inset});
    }
    content.paintTitle = [&data](TReportCanvas &canvas) {
        canvas.centredText(boxLeft, boxRight, titleTop, data.title, TReportCanvas::font(20, true));
        canvas.centredText(boxLeft, boxRight, subtitleTop, data.subtitle, TReportCanvas::font(12));
        const QFont font = TReportCanvas::font(10);
        const QFont bold = TReportCanvas::font(10, true);
        const auto row = [&](double top, const std::array<QString, 4> &cells, const QFont &f) {
            canvas.cellRow(bandLeft, top, bandRight, cells, inset, gap, f);
        };
        row(bandsTop, {u"Zuschlag"_s, u"Dauer"_s, u"Stunden"_s, u"Steuerfrei (€)"_s}, bold);
        for (size_t i = 0; i < data.bands.size(); ++i)
            row(bandsTop + bandHeight * double(i + 1), data.bands[i],
                i + 1 == data.bands.size() ? bold : font);
    };
    return content;
}
