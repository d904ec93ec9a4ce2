#pragma once

// Pure computations on date-time values: a double whose integer part counts days since
// 30 December 1899 and whose fraction is the time of day (0.5 = 12:00). A duration is such a
// value read as an amount of time (1.0 = 24 hours). Numbers and texts always use the comma.

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// Calendar fields stored with every entry. Wochentag: 1 = Sunday … 7 = Saturday.
struct TDatumsteile {
    int Tag = 0;
    int Monat = 0;
    int Jahr = 0;
    int Wochentag = 0;
};

// Hours (at least two digits, not wrapped at 24), ":", two-digit minutes. Seconds are dropped
// after rounding to whole milliseconds. A negative duration is shown with a leading "-".
QString DauerText(double dauer);

// ISO 8601 week number (1 … 53) of the date's calendar day; the time fraction is ignored.
int KalenderWoche(double datum);

// Worked time from von to bis; an end before the start crosses midnight. Result in [0, 1)
// for times of day.
double DauerVonBis(double von, double bis);

// Comma form with two decimals, cut to the 6 characters of an entry's surcharge column.
QString AufschlagNormieren(const QString &aufschlag);

// AufschlagNormieren's text before it is cut to the column: longer than 6 characters when
// the column cannot hold the whole surcharge.
QString wholeNormalisedSurcharge(const QString &aufschlag);

// The column size of an entry's surcharge, in characters.
inline constexpr qsizetype entrySurchargeSize = 6;

// The number a surcharge text stands for. Throws EConvertError when it is no number.
double AufschlagWert(const QString &aufschlag);

// dauer plus prozent percent of it; prozent >= 0 (callers refuse negative surcharges).
double MitAufschlag(double dauer, double prozent);

TDatumsteile Datumsteile(double datum);

// "Januar" … "Dezember"; empty outside 1 … 12.
QString monthName(int month);

// Conversions between date-time values and Qt's calendar types, exact to the millisecond.
QDate dateFromValue(double datum);
QTime timeFromValue(double datum);
QDateTime dateTimeFromValue(double datum);
double valueFromDate(QDate date);
double valueFromTime(QTime time);
double valueFromDateTime(const QDateTime &dateTime);
