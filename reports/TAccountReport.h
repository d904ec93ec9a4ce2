#pragma once

#include "reports/AccountReportData.h"
#include "reports/TQuickRep.h"

// The working-time account on paper, portrait, in the look of the settlement report.
// Measures are millimetres.
class TAccountReport : public TQuickRep {
public:
    TAccountReport();

    // As TSettlementReport::paint and TSettlementReport::print.
    bool paint(QPagedPaintDevice &device, const AccountReportData &data) const;
    bool print(QPrinter &printer, const AccountReportData &data,
               const PageProgress &progress = {}) const;

private:
    Content content(const AccountReportData &data) const;
};
