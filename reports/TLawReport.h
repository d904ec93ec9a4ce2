#pragma once

#include "reports/LawReportData.h"
#include "reports/TTableReport.h"

// The page "Arbeitszeitgesetz" on paper, portrait: title, the settings and the summary line,
// then each finding with its rule, figure and limit. Measures are millimetres.
class TLawReport : public TTableReport<LawReportData> {
private:
    Content content(const LawReportData &data) const override;
};
