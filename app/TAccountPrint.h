#pragma once

#include "app/TPagePrint.h"
#include "reports/AccountReportData.h"
#include "reports/TAccountReport.h"

class TAccountOverview;

// The print command of the account page: the rows the page shows.
class TAccountPrint : public TPagePrint<TAccountOverview, TAccountReport, AccountReportData> {
public:
    using TPagePrint::TPagePrint;

    // Without an account shown it says so and prints nothing.
    void print();

    AccountReportData data() const override;
};
