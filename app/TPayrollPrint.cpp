#include "app/TPayrollPrint.h"

#include "store/TField.h"
#include "views/TPayrollOverview.h"

using namespace Qt::StringLiterals;

namespace {

// Every row of a dataset of the page as texts of fields, its cursor left where it was.
template<typename Row> std::vector<Row> rowsOf(TMemoryDataSet &dataSet, const QStringList &fields) {
    std::vector<Row> rows;
    if (!dataSet.Active())
        return rows;
    const int count = dataSet.RecordCount();
    rows.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        Row row;
        // The row type fixes the number of columns, so fields must name at least that many, in the
        // order the report expects them.
        for (size_t k = 0; k < row.size(); ++k)
            row[k] = dataSet.valueAt(i, dataSet.FieldByName(fields[qsizetype(k)])).toString();
        rows.push_back(row);
    }
    return rows;
}

} // namespace

PayrollReportData TPayrollPrint::data() const {
    PayrollReportData data;
    data.title = mPage.title();
    data.subtitle = mPage.subtitle();
    data.bands = rowsOf<PayrollReportData::BandRow>(mPage.Bands, TPayrollOverview::bandFields);
    data.details = rowsOf<PayrollReportData::DetailRow>(
        mPage.Details,
        QStringList{u"Datum"_s, u"Von"_s, u"Bis"_s} + TPayrollOverview::detailFields);
    // The band table's "Dauer", which sums the same rows.
    for (size_t band = 0; band < data.bandSums.size() && band < data.bands.size(); ++band)
        data.bandSums[band] = data.bands[band][1];
    data.times = mPage.shownMode() != TPayrollOverview::Jaehrlich;
    data.firstCaption = data.times ? u"Datum"_s : u"Monat"_s;
    return data;
}
