/*
 * Copies the headings, the summary and the findings of the law page into the data of its printed
 * report, one row per finding in the page's order, with the wording taken from LawFindingTexts.
 */
#include "app/TLawPrint.h"

#include "views/LawFindingTexts.h"
#include "views/TLawOverview.h"

using namespace Qt::StringLiterals;

LawReportData TLawPrint::data() const {
    LawReportData data;
    data.title = mPage.title();
    data.subtitle = mPage.subtitle();
    data.summary = mPage.summary();
    const std::vector<WorkingTimeLaw::Finding> &findings = mPage.findings();
    // German needs three forms: 0 gives "keine Befunde", 1 gives "1 Befund", 3 gives "3 Befunde".
    data.count = findings.empty()       ? u"keine Befunde"_s
                 : findings.size() == 1 ? u"1 Befund"_s
                                        : u"%1 Befunde"_s.arg(findings.size());
    for (const WorkingTimeLaw::Finding &finding : findings)
        data.rows.push_back({LawFindingTexts::when(finding),
                             LawFindingTexts::paragraph(finding.rule),
                             LawFindingTexts::rule(finding.rule), LawFindingTexts::figure(finding),
                             LawFindingTexts::limit(finding)});
    return data;
}
