#pragma once

#include "app/TPagePrint.h"
#include "reports/LawReportData.h"
#include "reports/TLawReport.h"

class TLawOverview;

// The print command of the page "Arbeitszeitgesetz": the findings the page shows.
class TLawPrint : public TPagePrint<TLawOverview, TLawReport, LawReportData> {
public:
    using TPagePrint::TPagePrint;

    LawReportData data() const override;
};
