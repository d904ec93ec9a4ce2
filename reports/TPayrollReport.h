#pragma once

#include "reports/PayrollReportData.h"
#include "reports/TQuickRep.h"

// The surcharge page on paper, portrait: the bands under the title, then each entry (or month)
// with its hours per band. Measures are millimetres.
class TPayrollReport : public TQuickRep {
public:
    TPayrollReport();

    // As TSettlementReport::paint and TSettlementReport::print.
    bool paint(QPagedPaintDevice &device, const PayrollReportData &data) const;
    bool print(QPrinter &printer, const PayrollReportData &data,
               const PageProgress &progress = {}) const;

private:
    Content content(const PayrollReportData &data) const;
};
