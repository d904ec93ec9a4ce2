/*
 * Turns the rows of a page's dataset into the bytes of a CSV file. The builders share one path:
 * they take the row count, or 0 for an inactive dataset, read cells by row number through valueOf
 * or displayText, pass them through CsvFormat and hand header and rows to CsvFormat::document.
 * Cells and headings are matched by position alone, so a row must list its cells in the order of
 * its header function. Where a duration is written twice, hoursText supplies the decimal form.
 */
#include "store/CsvExport.h"

#include "rules/AccountBalance.h"
#include "rules/CsvFormat.h"
#include "rules/TimeArithmetic.h"
#include "store/TDataSet.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QVariant valueOf(const TDataSet &dataSet, int row, const QString &fieldName) {
    return dataSet.valueAt(row, dataSet.FieldByName(fieldName));
}

// Goes through the field's own display text; used for Datum, Von, Bis and Anzeigezeitraum, while
// the other columns start from the raw value.
QString displayText(const TDataSet &dataSet, int row, const QString &fieldName) {
    const TField *field = dataSet.FieldByName(fieldName);
    return field->displayTextOf(dataSet.valueAt(row, field));
}

} // namespace

QStringList CsvExport::periodHeader() {
    return {u"Datum"_s,     u"Von"_s,   u"Bis"_s,     u"Aufschlag"_s,
            u"Kategorie"_s, u"Dauer"_s, u"Stunden"_s, u"Bemerkungen"_s};
}

QStringList CsvExport::settlementHeader() {
    return {u"Zeitraum"_s, u"Dauer"_s, u"Stunden"_s};
}

QStringList CsvExport::accountHeader() {
    QStringList header{u"Zeitraum"_s};
    // Each column is followed by its decimal twin, which makes 1 + 5 * 2 = 11 headings.
    for (const QString &column : {u"Soll"_s, u"Ist"_s, u"Gutschrift"_s, u"Differenz"_s, u"Saldo"_s})
        header << column << column + u" Stunden"_s;
    return header;
}

QByteArray CsvExport::account(const TDataSet &periods) {
    std::vector<QStringList> rows;
    const int count = periods.Active() ? periods.RecordCount() : 0;
    rows.reserve(size_t(count));
    for (int row = 0; row < count; ++row) {
        QStringList cells{CsvFormat::field(valueOf(periods, row, u"Zeitraum"_s).toString())};
        // This list must name the same columns in the same order as accountHeader, or the values
        // end up under the wrong headings.
        for (const QString &column :
             {u"Soll"_s, u"Ist"_s, u"Gutschrift"_s, u"Differenz"_s, u"Saldo"_s}) {
            const QString text = valueOf(periods, row, column).toString();
            // A text that cannot be read as a duration still gets a decimal cell, 0,00, so the
            // cells after it do not shift.
            cells << CsvFormat::field(text)
                  << CsvFormat::field(hoursText(durationFromText(text).value_or(0)));
        }
        rows.push_back(cells);
    }
    return CsvFormat::document(accountHeader(), rows);
}

QStringList CsvExport::payrollHeader() {
    return {u"Zuschlag"_s, u"Dauer"_s, u"Stunden"_s, u"Steuerfrei"_s};
}

QByteArray CsvExport::payroll(const TDataSet &baender) {
    std::vector<QStringList> rows;
    const int count = baender.Active() ? baender.RecordCount() : 0;
    for (int row = 0; row < count; ++row) {
        QStringList cells;
        // The headings double as field names here: renaming one also changes the field that is
        // looked up.
        for (const QString &column : payrollHeader())
            cells << CsvFormat::field(valueOf(baender, row, column).toString());
        rows.push_back(cells);
    }
    return CsvFormat::document(payrollHeader(), rows);
}

QStringList CsvExport::lawHeader() {
    return {u"Datum"_s, u"Paragraph"_s, u"Regel"_s, u"Wert"_s, u"Grenze"_s};
}

QByteArray CsvExport::law(const TDataSet &befunde) {
    std::vector<QStringList> rows;
    const int count = befunde.Active() ? befunde.RecordCount() : 0;
    for (int row = 0; row < count; ++row) {
        // The column headed Datum is filled from the field Tag; mid(1) then skips that heading and
        // uses the remaining ones as field names.
        QStringList cells{CsvFormat::field(valueOf(befunde, row, u"Tag"_s).toString())};
        for (const QString &column : lawHeader().mid(1))
            cells << CsvFormat::field(valueOf(befunde, row, column).toString());
        rows.push_back(cells);
    }
    return CsvFormat::document(lawHeader(), rows);
}

// For 8:20, stored as 500/1440 of a day, the product is 30,000,000 ms, hence 500 minutes and
// "8,33". Rounding to milliseconds first keeps a value a hair below a full minute from losing that
// minute in the integer division.
QString CsvExport::hoursText(double dauer) {
    // Whole minutes as the duration text shows them: seconds dropped after rounding to
    // milliseconds.
    const qint64 minutes = std::llround(dauer * 86400000.0) / 60000;
    return QString::number(double(minutes) / 60, 'f', 2).replace(u'.', u',');
}

QByteArray CsvExport::period(const TDataSet &daten) {
    std::vector<QStringList> rows;
    const int count = daten.Active() ? daten.RecordCount() : 0;
    rows.reserve(size_t(count));
    for (int row = 0; row < count; ++row) {
        // A fraction of a day: 0.25 is 360 minutes, which hoursText writes as 6,00.
        const double gesamt = valueOf(daten, row, u"Gesamt"_s).toDouble();
        // The order is that of periodHeader. The heading Kategorie is filled from the field
        // KatBez; it and the remarks go through textField instead of field.
        rows.push_back({
            CsvFormat::field(displayText(daten, row, u"Datum"_s)),
            CsvFormat::field(displayText(daten, row, u"Von"_s)),
            CsvFormat::field(displayText(daten, row, u"Bis"_s)),
            CsvFormat::field(valueOf(daten, row, u"Aufschlag"_s).toString()),
            CsvFormat::textField(valueOf(daten, row, u"KatBez"_s).toString()),
            CsvFormat::field(DauerText(gesamt)),
            CsvFormat::field(hoursText(gesamt)),
            CsvFormat::textField(valueOf(daten, row, u"Bemerkungen"_s).toString()),
        });
    }
    return CsvFormat::document(periodHeader(), rows);
}

QByteArray CsvExport::settlement(const TDataSet &abrechnung) {
    std::vector<QStringList> rows;
    const int count = abrechnung.Active() ? abrechnung.RecordCount() : 0;
    rows.reserve(size_t(count));
    for (int row = 0; row < count; ++row) {
        const double sum = valueOf(abrechnung, row, u"ASum"_s).toDouble();
        // The month names carry a trailing blank for the grid; a cell does not need it.
        rows.push_back(
            {CsvFormat::field(displayText(abrechnung, row, u"Anzeigezeitraum"_s).trimmed()),
             CsvFormat::field(DauerText(sum)), CsvFormat::field(hoursText(sum))});
    }
    return CsvFormat::document(settlementHeader(), rows);
}
