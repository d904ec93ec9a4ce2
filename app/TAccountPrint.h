#pragma once

#include "reports/AccountReportData.h"
#include "reports/TAccountReport.h"

class TAccountOverview;
class TPrintCommands;

// The print command of the account page: the print dialog, then the rows the page shows, with
// the print dialog and progress window of the other prints. Page and commands must outlive it.
class TAccountPrint {
public:
    TAccountPrint(TAccountOverview &page, TPrintCommands &commands);

    // A failure of the printer is shown in the general error box.
    void print();

    // The texts the page shows now, as the report prints them.
    AccountReportData data() const;

    TAccountReport report;

private:
    TAccountOverview &mPage;
    TPrintCommands &mCommands;
};
