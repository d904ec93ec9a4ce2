#pragma once

#include "reports/PayrollReportData.h"
#include "reports/TPayrollReport.h"

class TPayrollOverview;
class TPrintCommands;

// The print command of the surcharge page: what the page shows, through the print dialog and
// progress window of the other prints. Page and commands must outlive it.
class TPayrollPrint {
public:
    TPayrollPrint(TPayrollOverview &page, TPrintCommands &commands);

    // A failure of the printer is shown in the general error box.
    void print();

    // The texts the page shows now, as the report prints them.
    PayrollReportData data() const;

    TPayrollReport report;

private:
    TPayrollOverview &mPage;
    TPrintCommands &mCommands;
};
