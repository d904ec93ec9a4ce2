#include "reports/TPayrollReport.h"

#include "reports/TPeriodReport.h"
#include "reports/TReportCanvas.h"
#include "rules/PayrollBands.h"

#include <QColor>
#include <QPrinter>

using namespace Qt::StringLiterals;

namespace {

constexpr double boxLeft = 2.1;
constexpr double boxRight = 188.7;
constexpr double titleTop = 0.8;
constexpr double subtitleTop = 9.3;
constexpr double bandsTop = 17.0;
constexpr double bandHeight = 5.2;
constexpr double valueTop = 0.8;
constexpr double gap = 0.4;
constexpr double inset = 1.5;
// The band table under the title: the right edge of each column.
constexpr double bandLeft = 30.0;
constexpr double bandRight[] = {75.0, 100.0, 125.0, 160.0};
// The detail rows: the right edge of each column; the first starts at boxLeft.
constexpr double columnRight[] = {28.0, 42.0, 56.0, 82.5, 109.0, 135.5, 162.0, 188.5};

} // namespace

TPayrollReport::TPayrollReport() : TQuickRep(QPageLayout::Portrait) {}

TQuickRep::Content TPayrollReport::content(const PayrollReportData &data) const {
    Content content;
    content.titleHeight = bandsTop + bandHeight * double(data.bands.size() + 1) + 4;
    content.detailHeights.assign(data.details.size(), TPeriodReport::detailHeight);
    for (int i = 0; i < 7; ++i)
        content.separators.push_back(columnRight[i]);
    // The times and hours stand right-aligned, and so do their captions.
    content.captions.push_back({data.firstCaption, boxLeft});
    content.captions.push_back({u"Von"_s, columnRight[1] - inset, Qt::AlignRight});
    content.captions.push_back({u"Bis"_s, columnRight[2] - inset, Qt::AlignRight});
    for (int band = 0; band < PayrollBands::bandCount; ++band)
        content.captions.push_back({PayrollBands::caption(PayrollBands::Band(band)),
                                    columnRight[band + 3] - inset, Qt::AlignRight});
    // The tax-free amounts together, under the last two bands.
    content.totals.push_back(
        {data.sum, columnRight[7] - inset, columnRight[7] - inset - columnRight[5] - gap});
    content.printedAt = data.printedAt;
    content.pageLabelLeft = 171.5;
    content.pageNumberLeft = 182.0;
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
    content.paintDetail = [&data](TReportCanvas &canvas, int index) {
        const PayrollReportData::DetailRow &row = data.details[size_t(index)];
        const QFont font = TReportCanvas::font(10);
        canvas.frame(Qt::white);
        canvas.cellRow(boxLeft, valueTop, columnRight, row, inset, gap, font);
        for (int i = 0; i < 7; ++i)
            canvas.verticalLine(columnRight[i], canvas.bandHeight());
    };
    return content;
}

bool TPayrollReport::paint(QPagedPaintDevice &device, const PayrollReportData &data) const {
    return paintContent(device, content(data));
}

bool TPayrollReport::print(QPrinter &printer, const PayrollReportData &data,
                           const PageProgress &progress) const {
    printer.setDocName(data.title);
    return printContent(printer, content(data), progress);
}
