/*
 * Lays out the period table in two widths and hands it to TQuickRep for painting, printing or
 * paging. content() gathers fixed column positions, row heights measured with the device's font,
 * and lambdas that paint later and need data alive until then. The remarks are wrapped once, and
 * the same lines set a row's height, its breaks and its text. paint, print and pages each build
 * the content for the very device they use, since wrapping and line spacing depend on its
 * resolution.
 */
#include "reports/TPeriodReport.h"

#include "reports/LineWrap.h"
#include "reports/TReportCanvas.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPrinter>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr double screenPixel = 25.4 / 96;
constexpr double valueTop = 0.8;
constexpr double titleTop = 0.8;
constexpr double titleLeft = 2.1;
// Room kept between a value and the separator beside it.
constexpr double gap = 0.4;

// The remarks span 165.1 to 247.9, which keeps 4.1 mm to the separators at 161.0 and 252.0.
constexpr double remarksLeft = 165.1;
constexpr double remarksWidth = 82.8;

// Filled by position below. The first five separators are the same in both layouts, so painting
// may use fixed indices for them; the last one is the line left of Gesamt.
struct Columns {
    double printableWidth;
    double titleRight;
    double gesamtCaption;
    double gesamtRight;
    double pageLabel;
    double pageNumber;
    std::vector<double> separators;
};

// The tables are static because the painting lambdas keep a reference to them after content() has
// returned.
const Columns &columnsOf(TPeriodReport::Layout layout) {
    static const Columns standard{
        190.0, 188.7, 168.8, 181.8, 171.5, 182.0, {29.8, 53.0, 76.3, 103.8, 161.0}};
    static const Columns withRemarks{
        277.0, 275.4, 259.8, 272.8, 249.8, 260.4, {29.8, 53.0, 76.3, 103.8, 161.0, 252.0}};
    return layout == TPeriodReport::Layout::Standard ? standard : withRemarks;
}

} // namespace

TPeriodReport::TPeriodReport(Layout layout)
    : TQuickRep(layout == Layout::Standard ? QPageLayout::Portrait : QPageLayout::Landscape),
      mLayout(layout) {}

double TPeriodReport::DetailBand1BeforePrint(int memoLines) {
    return std::max(memoLines, 1) * 22 * screenPixel;
}

double TPeriodReport::detailBandHeight(int remarkLines, int memoLines, double lineSpacing) {
    // The first line fits the band's base height; each further line adds one line spacing.
    const double textHeight = detailHeight + std::max(remarkLines - 1, 0) * lineSpacing;
    return std::max(textHeight, DetailBand1BeforePrint(memoLines));
}

// The column width is turned into device dots: 82.8 mm at 300 dpi is about 978. Font and width
// must match what paintDetail draws with, or lines could overrun the column.
QStringList TPeriodReport::remarkLines(const QString &remarks, const QPaintDevice &device) {
    return wrappedLines(remarks, TReportCanvas::font(10),
                        remarksWidth * device.logicalDpiX() / 25.4, &device);
}

TQuickRep::Content TPeriodReport::content(const QPagedPaintDevice &device,
                                          const PeriodReportData &data) const {
    const Columns &columns = columnsOf(mLayout);
    const bool withRemarks = mLayout == Layout::WithRemarks;
    Content content;
    content.titleHeight = titleHeight;
    content.separators = columns.separators;
    content.captions = {{u"Datum"_s, 2.1},
                        {u"Von"_s, 31.8},
                        {u"Bis"_s, 55.0},
                        {u"Aufschlag"_s, 78.3},
                        {u"Kategorie"_s, 105.8}};
    if (withRemarks)
        content.captions.push_back({u"Bemerkungen"_s, 164.6});
    content.captions.push_back({u"Gesamt"_s, columns.gesamtCaption});
    content.totals = {{data.sum, columns.gesamtRight, 60}};
    content.printedAt = data.printedAt;
    content.pageLabelLeft = columns.pageLabel;
    content.pageNumberLeft = columns.pageNumber;

    std::vector<QStringList> remarks;
    // The metrics come in device dots, so the vertical resolution turns them back into
    // millimetres.
    const double lineSpacing =
        QFontMetricsF(TReportCanvas::font(10), &device).lineSpacing() * 25.4 / device.logicalDpiY();
    for (const PeriodReportData::Row &row : data.rows) {
        // Without remarks each row has the same height, and remarks and detailBreaks stay empty.
        if (!withRemarks) {
            content.detailHeights.push_back(detailHeight);
            continue;
        }
        remarks.push_back(remarkLines(row.bemerkungen, device));
        const int lines = int(remarks.back().size());
        content.detailHeights.push_back(detailBandHeight(
            lines, row.memoLineCount >= 0 ? row.memoLineCount : lines, lineSpacing));
        // A row taller than a page is parted between two lines of its remarks.
        std::vector<double> breaks;
        for (int line = 1; line < lines; ++line)
            breaks.push_back(valueTop + line * lineSpacing);
        content.detailBreaks.push_back(std::move(breaks));
    }

    content.paintTitle = [&data, &columns](TReportCanvas &canvas) {
        canvas.centredText(titleLeft, columns.titleRight, titleTop, data.title,
                           TReportCanvas::font(20, true));
    };
    content.paintDetail = [&data, &columns, remarks = std::move(remarks), lineSpacing,
                           withRemarks](TReportCanvas &canvas, int index) {
        const PeriodReportData::Row &row = data.rows[index];
        const QFont font = TReportCanvas::font(10);
        const std::vector<double> &sep = columns.separators;
        canvas.frame(Qt::white);
        canvas.rightText(25.7, valueTop, 25.7 - gap, row.datum, font);
        // The third value is the room back to the separator on the left: Von gets 50.8 - 29.8 -
        // 0.4 = 20.6 mm.
        canvas.rightText(50.8, valueTop, 50.8 - sep[0] - gap, row.von, font);
        canvas.rightText(73.0, valueTop, 73.0 - sep[1] - gap, row.bis, font);
        canvas.rightText(100.0, valueTop, 100.0 - sep[2] - gap, row.aufschlag, font);
        canvas.leftText(107.4, valueTop, sep[4] - 107.4 - gap, row.katBez, font);
        if (withRemarks) {
            const QStringList &lines = remarks[index];
            for (int i = 0; i < lines.size(); ++i)
                canvas.leftText(remarksLeft, valueTop + i * lineSpacing, remarksWidth, lines[i],
                                font);
        }
        // sep.back() is 161.0 or 252.0, so Gesamt has 20.4 mm in either layout.
        canvas.rightText(columns.gesamtRight, valueTop, columns.gesamtRight - sep.back() - gap,
                         row.gesamt, font);
        for (const double x : sep)
            canvas.verticalLine(x, canvas.bandHeight());
    };
    return content;
}

bool TPeriodReport::paint(QPagedPaintDevice &device, const PeriodReportData &data) const {
    return paintContent(device, content(device, data));
}

bool TPeriodReport::print(QPrinter &printer, const PeriodReportData &data,
                          const PageProgress &progress) const {
    return printContent(printer, data.title, content(printer, data), progress);
}

std::vector<TReportPagination::Page> TPeriodReport::pages(const QPagedPaintDevice &device,
                                                          const PeriodReportData &data) const {
    return paginate(device, content(device, data));
}
