#pragma once

#include "reports/SettlementReportData.h"
#include "reports/TQuickRep.h"

// The settlement overview on paper, portrait (QuickRep2). Measures are millimetres.
class TSettlementReport : public TQuickRep {
public:
    TSettlementReport();

    // As TPeriodReport::paint and TPeriodReport::print.
    bool paint(QPagedPaintDevice &device, const SettlementReportData &data) const;
    bool print(QPrinter &printer, const SettlementReportData &data,
               const PageProgress &progress = {}) const;
    std::vector<TReportPagination::Page> pages(const QPagedPaintDevice &device,
                                               const SettlementReportData &data) const;

    // The category line and a gap between it and the column header.
    static constexpr double titleHeight = 17.5;

private:
    Content content(const SettlementReportData &data) const;
};
