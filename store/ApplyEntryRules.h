#pragma once

class TDataSet;

// Writes entryFields of the row's Datum, Von, Bis and Aufschlag into the current row of Daten,
// which is being edited or inserted. Throws EConvertError, leaving Gesamt and the calendar
// fields as they were (the surcharge is normalised all the same).
void applyEntryRules(TDataSet &daten);
