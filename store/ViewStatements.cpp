#include "store/ViewStatements.h"

#include "rules/SearchText.h"
#include "rules/TimeArithmetic.h"
#include "store/SearchFunction.h"
#include "store/SortText.h"
#include "store/TQueryDataSet.h"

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

namespace {
// The grid field of each column, in the order of Column.
const QStringList &gridFields() {
    static const QStringList fields{u"Datum"_s,     u"Von"_s,    u"Bis"_s,
                                    u"Aufschlag"_s, u"KatBez"_s, u"GesBez"_s};
    return fields;
}
} // namespace

std::optional<Column> columnOfField(const QString &field) {
    const qsizetype index = gridFields().indexOf(field);
    if (index < 0)
        return std::nullopt;
    return Column(index);
}

QString fieldOfColumn(Column column) {
    return gridFields().at(qsizetype(column));
}

namespace {

// The order clause of a column: its value, then date and start, then the key, so equal rows
// keep one order; the date's own order is the one the period indexes hold.
QString orderLine(Order order) {
    const QString direction = order.descending ? u" DESC"_s : QString();
    QString first;
    switch (order.column) {
    case Column::Datum:
        break;
    case Column::Von:
        first = u"Von"_s;
        break;
    case Column::Bis:
        first = u"Bis"_s;
        break;
    case Column::Aufschlag:
        // By its number, "5,00" before "25,00"; the text is stored with the comma.
        first = u"CAST(REPLACE(Aufschlag, ',', '.') AS REAL)"_s;
        break;
    case Column::Kategorie:
        // By the name shown, in the order of a German list; an entry without a category first.
        first = u"(Select Bezeichnung from Kategorien where Kategorien.ID=Daten.Kategorie) "
                "COLLATE "_s +
                QLatin1StringView(SortText::sqlCollation);
        break;
    case Column::Gesamt:
        // In whole minutes, as shown: 07:30–16:15 and 08:00–16:45 are the same 08:45, whatever
        // the last bits of their stored values, so date and start order them.
        first = u"round(Gesamt * 1440)"_s;
        break;
    }
    QStringList terms;
    if (!first.isEmpty())
        terms << first + direction;
    const QString rest = order.column == Column::Datum ? direction : QString();
    terms << u"Datum"_s + rest << u"Von"_s + rest << u"ID"_s + rest;
    return u"Order by "_s + terms.join(u", "_s);
}

} // namespace

Statement period(Period period, QDate day, int month, int year, std::optional<int> category,
                 const Search &search, Order order) {
    Statement statement;
    QStringList conditions;
    if (category)
        conditions << u"Kategorie=%1"_s.arg(*category);
    if (!search.text.isEmpty()) {
        // One bound needle for remarks and category names; the function takes it literally.
        conditions << u"(%1(Bemerkungen, suche) or Kategorie in (Select ID from Kategorien "
                      "where %1(Bezeichnung, suche)))"_s.arg(
                          QLatin1StringView(SearchText::sqlFunction));
        statement.parameters << std::pair{u"suche"_s, QVariant(search.text)};
    }
    if (!search.allEntries) {
        switch (period) {
        case Period::Day: {
            // A day range, so entries carrying a time of day are found too.
            conditions << u"(datum>=start and datum<=ende)"_s;
            const double start = valueFromDate(day);
            statement.parameters << std::pair{u"start"_s, QVariant(start)}
                                 << std::pair{u"ende"_s, QVariant(start + 86399.0 / 86400)};
            break;
        }
        case Period::Month:
            conditions << u"Monat=%1 and Jahr=%2"_s.arg(month).arg(year);
            break;
        case Period::Year:
            conditions << u"Jahr=%1"_s.arg(year);
            break;
        }
    }
    QStringList &lines = statement.lines;
    // Every remark is read anyway: in table order, which is faster than by an index's order
    // with a look-up per entry.
    lines << (search.allEntries && !search.text.isEmpty() ? u"Select * from Daten NOT INDEXED"_s
                                                          : u"Select * from Daten"_s);
    if (!conditions.isEmpty())
        lines << u"Where"_s;
    // Every condition but the last ends in " and ", one per line.
    for (qsizetype i = 0; i < conditions.size(); ++i)
        lines << (i + 1 < conditions.size() ? conditions.at(i) + u" and "_s : conditions.at(i));
    lines << orderLine(order);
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
