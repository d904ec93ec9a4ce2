#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class TDataSet;

// What the overview pages show, as CSV files (CsvFormat): dates dd.MM.yyyy, times HH:mm,
// durations both as the program shows them (hours beyond 24) and as decimal hours ("8,50").
// The rows are read in the dataset's order without moving its cursor; an inactive dataset
// gives the header only.
namespace CsvExport {

// Datum;Von;Bis;Aufschlag;Kategorie;Dauer;Stunden;Bemerkungen
QStringList periodHeader();
QByteArray period(const TDataSet &daten);

// Zeitraum;Dauer;Stunden
QStringList settlementHeader();
QByteArray settlement(const TDataSet &abrechnung);

// Zeitraum;Soll;Soll Stunden;Ist;Ist Stunden;Gutschrift;Gutschrift Stunden;Differenz;
// Differenz Stunden;Saldo;Saldo Stunden, from the texts of the account page's rows (h:mm, the
// last two with their sign).
QStringList accountHeader();
QByteArray account(const TDataSet &periods);

// Zuschlag;Dauer;Stunden;Steuerfrei, from the texts of the surcharge page's bands (the last row
// "Gesamt" with the tax-free amounts together; euros with the comma, empty without a wage).
QStringList payrollHeader();
QByteArray payroll(const TDataSet &baender);

// Datum;Paragraph;Regel;Wert;Grenze, from the texts of the findings of the page
// "Arbeitszeitgesetz", the date (field Tag) as dd.MM.yyyy.
QStringList lawHeader();
QByteArray law(const TDataSet &befunde);

// A duration as hours with two decimals and the comma, of the whole minutes DauerText shows.
QString hoursText(double dauer);

} // namespace CsvExport
