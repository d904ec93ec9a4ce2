#pragma once

#include "reports/PeriodReportData.h"
#include "reports/SettlementReportData.h"

#include <vector>

class TDataSet;

// The rows of the data module's datasets as the reports print them, read in the order the
// dataset lists them without moving its cursor (the page's memo and grid stay where they are).
// An inactive dataset gives no rows.

// Daten: Datum, Von and Bis in their display formats, the entry's duration as GesBez (hours
// beyond 24), the category name KatBez and the remarks.
std::vector<PeriodReportData::Row> periodReportRows(const TDataSet &daten);

// Abrechnung: Anzeigezeitraum and AnzeigeGesamt.
std::vector<SettlementReportData::Row> settlementReportRows(const TDataSet &abrechnung);

// The sum line of the rows a report prints: DauerText of their durations added in row order,
// as the page's refresh adds them.
QString periodReportSum(const std::vector<PeriodReportData::Row> &rows);
QString settlementReportSum(const std::vector<SettlementReportData::Row> &rows);
