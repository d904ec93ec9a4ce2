#pragma once

#include "app/TPagePrint.h"
#include "reports/PayrollReportData.h"
#include "reports/TPayrollReport.h"

class TPayrollOverview;

// The print command of the surcharge page: the bands and the entries the page shows.
class TPayrollPrint : public TPagePrint<TPayrollOverview, TPayrollReport, PayrollReportData> {
public:
    using TPagePrint::TPagePrint;

    PayrollReportData data() const override;
};
