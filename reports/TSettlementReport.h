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

    static constexpr double titleHeight = 15.61;

private:
    Content content(const SettlementReportData &data) const;
};
