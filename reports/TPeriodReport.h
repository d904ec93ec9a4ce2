#pragma once

#include "reports/PeriodReportData.h"
#include "reports/TQuickRep.h"

class QPaintDevice;

// The period overview on paper: portrait without remarks (QuickRep3) or landscape with the
// remarks of each entry (QuickRep1). Measures are millimetres.
class TPeriodReport : public TQuickRep {
public:
    enum class Layout { Standard, WithRemarks };

    explicit TPeriodReport(Layout layout);

    Layout layout() const { return mLayout; }

    // Every page onto device, as it is set up (pageLayout() gives the report's own setup).
    // False when the device cannot be painted on.
    bool paint(QPagedPaintDevice &device, const PeriodReportData &data) const;
    // Onto printer as the print dialog left it; see TQuickRep::PageProgress. False when
    // cancelled or when the printer fails.
    bool print(QPrinter &printer, const PeriodReportData &data,
               const PageProgress &progress = {}) const;
    // The pages device would get, for page counts and checks.
    std::vector<TReportPagination::Page> pages(const QPagedPaintDevice &device,
                                               const PeriodReportData &data) const;

    static constexpr double titleHeight = 10.58;
    static constexpr double detailHeight = 22 * 25.4 / 96; // 22 screen pixels, 5.82 mm

    // The least height in millimetres of a landscape detail row whose remarks memo shows
    // memoLines lines: 22 screen pixels (at 96 per inch) per line, one line at the least.
    static double DetailBand1BeforePrint(int memoLines);

    // Height in millimetres of a landscape detail row, which its separators run through: the
    // remarks as printed (remarkLines lines lineSpacing millimetres apart), and at the least
    // the height DetailBand1BeforePrint gives for memoLines.
    static double detailBandHeight(int remarkLines, int memoLines, double lineSpacing);

    // The remarks as wrapped in the landscape detail band, one text per printed line; an
    // empty last line is dropped.
    static QStringList remarkLines(const QString &remarks, const QPaintDevice &device);

private:
    Content content(const QPagedPaintDevice &device, const PeriodReportData &data) const;

    Layout mLayout;
};
