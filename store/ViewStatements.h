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

// The entries of the day, of the month (1 … 12) of the year, or of the year; of one category
// ID, or of all. Month and year count only where the period uses them.
Statement period(Period period, QDate day, int month, int year, std::optional<int> category);
// Gesamt summed per calendar week or month of the year, or per year (the year unused).
Statement settlement(Settlement settlement, int year, std::optional<int> category);

} // namespace ViewStatements
