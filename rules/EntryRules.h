#pragma once

#include "rules/TimeArithmetic.h"

#include <QString>

#include <optional>

// The rules by which an entry is stored, whoever stores it (the entry editor, clocking out,
// an import): the normalised surcharge, the worked duration Gesamt and the calendar fields
// of the date. Date-time values as in TimeArithmetic.

struct TEntryFields {
    QString aufschlag; // normalised
    double gesamt = 0; // 0 for a negative surcharge
    bool negativeSurcharge = false;
    TDatumsteile teile;
    int kw = 0;
};

// The years an entry may have: the editor takes no other date, an import refuses one, and every
// year field of the overview pages shows them.
inline constexpr int firstEntryYear = 1900;
inline constexpr int lastEntryYear = 2999;

// Why an entry cannot be dated so, in German; empty when it can.
QString entryDateProblem(QDate date);

// Gesamt from start, end and surcharge percent: the duration across midnight with the
// surcharge added; 0 for a negative surcharge, which is never computed.
double EntryGesamt(double von, double bis, double prozent);

// Gesamt while the surcharge text is typed: none while it is no number or negative.
std::optional<double> typedGesamt(double von, double bis, const QString &aufschlag);

// Whether an entry from von to bis lasts no minute: the same time of day, as when nothing was
// typed or "Kommen" and "Gehen" fall in one minute. Across midnight is a length.
bool isZeroLength(double von, double bis);

// Everything an entry stores besides date, times, category and remarks. Throws EConvertError
// with surchargeProblem's message when the surcharge is none an entry can take.
TEntryFields entryFields(double datum, double von, double bis, const QString &aufschlag);
