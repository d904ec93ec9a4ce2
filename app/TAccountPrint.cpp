/*
 * Collects what the account page shows into the data of its report: title, holiday line, totals
 * and one row of texts for each period. The page's own dataset is walked for this, so its current
 * record is put back afterwards.
 */
#include "app/TAccountPrint.h"

#include "widgets/CentredBox.h"
#include "store/TField.h"
#include "views/TAccountOverview.h"

#include <QLabel>

using namespace Qt::StringLiterals;

AccountReportData TAccountPrint::data() const {
    AccountReportData data;
    data.title = mPage.title();
    data.subtitle = mPage.VacationLabel->text() + u", "_s + mPage.holidayState();
    data.sum = mPage.Totals;
    TMemoryDataSet &periods = mPage.Periods;
    if (!periods.Active())
        return data;
    // Must be in place before the first move, as the loop runs through the dataset the page itself
    // uses.
    const TDataSet::SuspendedControls suspended(periods);
    const int current = periods.RecNo();
    static const QString fields[] = {u"Zeitraum"_s,   u"Soll"_s,      u"Ist"_s,
                                     u"Gutschrift"_s, u"Differenz"_s, u"Saldo"_s};
    // The columns follow the order of fields, so a row must not be longer than its six names.
    for (periods.First(); !periods.Eof(); periods.Next()) {
        AccountReportData::Row row;
        for (size_t i = 0; i < row.size(); ++i)
            row[i] = periods.FieldByName(fields[i])->AsString();
        data.rows.push_back(row);
    }
    if (current > 0)
        periods.setRecNo(current);
    return data;
}

void TAccountPrint::print() {
    if (!mPage.accountShown()) {
        informationBox(TAccountOverview::noAccountText() + u"\n\nGedruckt wird nichts."_s);
        return;
    }
    TPagePrint::print();
}
