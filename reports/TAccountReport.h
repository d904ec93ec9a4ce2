#pragma once

#include "reports/AccountReportData.h"
#include "reports/TTableReport.h"

// The working-time account on paper, portrait, in the look of the settlement report.
// Measures are millimetres.
class TAccountReport : public TTableReport<AccountReportData> {
private:
    Content content(const AccountReportData &data) const override;
};
