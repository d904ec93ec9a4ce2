/*
 * Turns settlement data into the content of a two-column portrait table with title, category line
 * and one total, leaving page breaks and painting to the base classes.
 */
#include "reports/TSettlementReport.h"

#include "reports/TReportCanvas.h"

#include <QColor>

using namespace Qt::StringLiterals;

namespace {

using namespace TableMeasures;

constexpr double separator = 116.5;
constexpr double zeitraumLeft = 2.1;
constexpr double gesamtRight = 181.8;

} // namespace

TQuickRep::Content TSettlementReport::content(const SettlementReportData &data) const {
    // The row and title callbacks keep a reference to data instead of a copy, so the content may
    // be used only while data exists.
    Content content =
        portraitTable(titleHeight, data.rows.size(), {separator}, data.printedAt,
                      [&data](TReportCanvas &canvas, int index) {
                          const SettlementReportData::Row &row = data.rows[index];
                          const QFont font = TReportCanvas::font(10);
                          canvas.leftText(zeitraumLeft, valueTop, separator - zeitraumLeft - gap,
                                          row.anzeigezeitraum, font);
                          // The box reaches from just right of the column line to the right edge
                          // of the value: 181.8 - 116.5 - 0.4 = 64.9 mm.
                          canvas.rightText(gesamtRight, valueTop, gesamtRight - separator - gap,
                                           row.anzeigeGesamt, font);
                      });
    content.captions = {{u"Anzeigezeitraum"_s, 2.1}, {u"Gesamt"_s, 168.8}};
    content.totals = {{data.sum, gesamtRight, 60}};
    content.paintTitle = [&data](TReportCanvas &canvas) {
        canvas.centredText(boxLeft, boxRight, titleTop, data.title, TReportCanvas::font(20, true));
        canvas.centredText(boxLeft, boxRight, subtitleTop, data.category,
                           TReportCanvas::font(16, true));
    };
    return content;
}

std::vector<TReportPagination::Page>
TSettlementReport::pages(const QPagedPaintDevice &device, const SettlementReportData &data) const {
    // Gives the page breaks for a device without painting on it.
    return paginate(device, content(data));
}
