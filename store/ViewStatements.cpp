/*
 * Builds SELECT texts over Daten line by line and runs them on a dataset. period() lists entries
 * and settlement() sums Gesamt; both return a Statement that touches no database until open() is
 * called on it. Only the day range carries bound parameters, while years, months and category IDs
 * stand in the text as numbers.
 */
#include "store/ViewStatements.h"

#include "store/TQueryDataSet.h"
#include "store/TimeArithmetic.h"

using namespace Qt::StringLiterals;

namespace ViewStatements {

void Statement::open(TQueryDataSet &dataSet) const {
    // The previous text and parameters are cleared first, so none of the old names linger beside
    // the new ones.
    dataSet.Close();
    dataSet.SQL.clear();
    dataSet.clearParameters();
    dataSet.SQL = lines;
    for (const auto &[name, value] : parameters)
        dataSet.setParameter(name, value);
    dataSet.Open();
}

Statement period(Period period, QDate day, int month, int year, std::optional<int> category) {
    Statement statement;
    QStringList &lines = statement.lines;
    lines << u"Select * from Daten"_s << u"Where"_s;
    // The trailing "and" joins this to the period condition, which follows in every case below.
    if (category)
        lines << u"Kategorie=%1 and "_s.arg(*category);
    switch (period) {
    case Period::Day: {
        // A day range, so entries carrying a time of day are found too.
        lines << u"(datum>=start and datum<=ende)"_s;
        const double start = valueFromDate(day);
        // The range ends at 23:59:59: for 2 March 2026 it runs from 46083 to about 46083.99999,
        // short of 46084, the next midnight.
        statement.parameters = {{u"start"_s, start}, {u"ende"_s, start + 86399.0 / 86400}};
        break;
    }
    case Period::Month:
        lines << u"Monat=%1 and Jahr=%2"_s.arg(month).arg(year);
        break;
    case Period::Year:
        lines << u"Jahr=%1"_s.arg(year);
        break;
    }
    return statement;
}

Statement settlement(Settlement settlement, int year, std::optional<int> category) {
    Statement statement;
    QStringList &lines = statement.lines;
    switch (settlement) {
    case Settlement::Weekly:
        lines << u"Select KW as AZeit, SUM(Gesamt) as ASum From Daten"_s
              << u"Where Jahr=%1"_s.arg(year);
        if (category)
            lines << u"and Kategorie=%1"_s.arg(*category);
        lines << u"Group by KW"_s << u"Order by KW"_s;
        break;
    case Settlement::Monthly:
        lines << u"Select Monat as AZeit, SUM(Gesamt) as ASum From Daten"_s << u"where"_s;
        if (category)
            lines << u"Kategorie=%1 and "_s.arg(*category);
        lines << u"Jahr=%1"_s.arg(year) << u"Group by Monat"_s << u"Order by Monat"_s;
        break;
    case Settlement::Yearly:
        lines << u"Select Jahr as AZeit, SUM(Gesamt) as ASum From Daten"_s;
        // There is no year filter here, so the category condition has to bring its own Where.
        if (category)
            lines << u"Where Kategorie=%1"_s.arg(*category);
        lines << u"Group by Jahr"_s << u"Order by Jahr"_s;
        break;
    }
    return statement;
}

} // namespace ViewStatements
