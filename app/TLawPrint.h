#pragma once

#include "reports/LawReportData.h"
#include "reports/TLawReport.h"

class TLawOverview;
class TPrintCommands;

// The print command of the page "Arbeitszeitgesetz": what the page shows, through the print
// dialog and progress window of the other prints. Page and commands must outlive it.
class TLawPrint {
public:
    TLawPrint(TLawOverview &page, TPrintCommands &commands);

    // Throws when the printer fails.
    void print();

    // The texts the page shows now, as the report prints them.
    LawReportData data() const;

    TLawReport report;

private:
    TLawOverview &mPage;
    TPrintCommands &mCommands;
};
