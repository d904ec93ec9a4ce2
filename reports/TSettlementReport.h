#pragma once

#include "reports/SettlementReportData.h"
#include "reports/TTableReport.h"

// The settlement overview on paper, portrait (QuickRep2). Measures are millimetres.
class TSettlementReport : public TTableReport<SettlementReportData> {
public:
    std::vector<TReportPagination::Page> pages(const QPagedPaintDevice &device,
                                               const SettlementReportData &data) const;

    // The category line and a gap between it and the column header.
    static constexpr double titleHeight = 17.5;

private:
    Content content(const SettlementReportData &data) const override;
};
