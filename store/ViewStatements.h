#pragma once

#include <QDate>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>

class TQueryDataSet;

// The statements of the period and settlement pages. Numbers the page has checked go into the
// text (the indexes answer them as constants); dates are always bound by name.
namespace ViewStatements {

struct Statement {
    QStringList lines;
    QList<std::pair<QString, QVariant>> parameters; // names as they stand in the lines

    // Closes the dataset, gives it these lines and values and opens it again.
    // Throws EDatabaseError.
    void open(TQueryDataSet &dataSet) const;
};

enum class Period { Day, Month, Year };
enum class Settlement { Weekly, Monthly, Yearly };

// The columns the period list can be sorted by, each with a fixed order in the statement.
enum class Column { Datum, Von, Bis, Aufschlag, Kategorie, Gesamt };
struct Order {
    Column column = Column::Datum;
    bool descending = false;
    bool operator==(const Order &) const = default;
};
// The column a grid field stands for ("GesBez" for Gesamt, "KatBez" for Kategorie), none for
// any other name; and back.
std::optional<Column> columnOfField(const QString &field);
QString fieldOfColumn(Column column);

// Entries whose remarks or category name hold the text (SearchText's folding, the text taken
// as it stands); all entries instead of the period when allEntries is set.
struct Search {
    QString text;
    bool allEntries = false;
};

// The entries of the day, of the month (1 … 12) of the year, or of the year; of one category
// ID, or of all. Month and year count only where the period uses them. A search text is bound
// as a value, the order is one of the fixed ones: no text of the user's enters the statement.
Statement period(Period period, QDate day, int month, int year, std::optional<int> category,
                 const Search &search = {}, Order order = {});
// Gesamt summed per calendar week or month of the year, or per year (the year unused).
Statement settlement(Settlement settlement, int year, std::optional<int> category);

} // namespace ViewStatements
