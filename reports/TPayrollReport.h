#pragma once

#include "reports/PayrollReportData.h"
#include "reports/TTableReport.h"

// The surcharge page on paper, portrait: the bands under the title, then each entry (or month)
// with its hours per band. Measures are millimetres.
class TPayrollReport : public TTableReport<PayrollReportData> {
private:
    Content content(const PayrollReportData &data) const override;
};
