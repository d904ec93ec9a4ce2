#pragma once

#include "reports/LawReportData.h"
#include "reports/TQuickRep.h"

// The page "Arbeitszeitgesetz" on paper, portrait: title, the settings and the summary line,
// then each finding with its rule, figure and limit. Measures are millimetres.
class TLawReport : public TQuickRep {
public:
    TLawReport();

    // As TSettlementReport::paint and TSettlementReport::print.
    bool paint(QPagedPaintDevice &device, const LawReportData &data) const;
    bool print(QPrinter &printer, const LawReportData &data,
               const PageProgress &progress = {}) const;

private:
    Content content(const LawReportData &data) const;
};
