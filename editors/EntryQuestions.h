#pragma once

#include <QString>

struct EntryTimes;

// "Der Eintrag überschneidet sich mit 08:00–12:00 (Projekt Nord). Trotzdem speichern?" for
// the stored entry other that an entry of the day datum overlaps; the other entry's date is
// named when it is of another day ("mit 04.01.2027 15:10–09:00"). Date-time values as in
// TimeArithmetic.
QString overlapQuestion(const EntryTimes &other, double datum);
