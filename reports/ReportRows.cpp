/*
 * Turns dataset rows into the text rows the reports print and adds up their durations. Printed
 * cells go through displayText, while the figure for the sum is read as a plain number of days.
 * The sums therefore come from the stored values and carry no rounding of the printed texts.
 */
#include "reports/ReportRows.h"

#include "rules/TimeArithmetic.h"
#include "store/TDataSet.h"

using namespace Qt::StringLiterals;

namespace {

QString displayText(const TDataSet &dataSet, int row, const QString &fieldName) {
    const TField *field = dataSet.FieldByName(fieldName);
    return field->displayTextOf(dataSet.valueAt(row, field));
}

} // namespace

// memoLineCount is left at -1 here, so the landscape layout counts its own wrapped lines unless
// the caller fills it in.
std::vector<PeriodReportData::Row> periodReportRows(const TDataSet &daten) {
    std::vector<PeriodReportData::Row> rows;
    const int count = daten.RecordCount();
    rows.reserve(count);
    for (int row = 0; row < count; ++row) {
        PeriodReportData::Row printed;
        printed.datum = displayText(daten, row, u"Datum"_s);
        printed.von = displayText(daten, row, u"Von"_s);
        printed.bis = displayText(daten, row, u"Bis"_s);
        printed.aufschlag = displayText(daten, row, u"Aufschlag"_s);
        printed.katBez = displayText(daten, row, u"KatBez"_s);
        printed.bemerkungen = displayText(daten, row, u"Bemerkungen"_s);
        // Gesamt's own format is a time of day and would print 25 hours as 01:00.
        printed.gesamt = displayText(daten, row, u"GesBez"_s);
        printed.gesamtValue = daten.valueAt(row, daten.FieldByName(u"Gesamt"_s)).toDouble();
        rows.push_back(printed);
    }
    return rows;
}

std::vector<SettlementReportData::Row> settlementReportRows(const TDataSet &abrechnung) {
    std::vector<SettlementReportData::Row> rows;
    const int count = abrechnung.RecordCount();
    rows.reserve(count);
    // The braces fill Row by position: anzeigezeitraum, anzeigeGesamt, aSum. Swapping the two
    // texts would still compile.
    for (int row = 0; row < count; ++row)
        rows.push_back({displayText(abrechnung, row, u"Anzeigezeitraum"_s),
                        displayText(abrechnung, row, u"AnzeigeGesamt"_s),
                        abrechnung.valueAt(row, abrechnung.FieldByName(u"ASum"_s)).toDouble()});
    return rows;
}

// Durations of 0.5 and 0.75 days add up to 1.25, which is 30 hours. Without rows DauerText gets 0.
QString periodReportSum(const std::vector<PeriodReportData::Row> &rows) {
    double sum = 0;
    for (const PeriodReportData::Row &row : rows)
        sum += row.gesamtValue;
    return DauerText(sum);
}

QString settlementReportSum(const std::vector<SettlementReportData::Row> &rows) {
    double sum = 0;
    for (const SettlementReportData::Row &row : rows)
        sum += row.aSum;
    return DauerText(sum);
}
