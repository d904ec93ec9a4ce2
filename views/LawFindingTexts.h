#pragma once

#include "rules/WorkingTimeLaw.h"

#include <QString>

// The findings of the Arbeitszeitgesetz in German, for the page, its print and export, the
// entry editor and the clock. Durations as hours and minutes without a leading zero ("9:30").
namespace LawFindingTexts {

QString duration(qint64 minutes);

// The day as the page lists it: "Mo 01.03.2027"; for the average over 24 weeks the week that
// ends them: "KW 24 (14.06.–20.06.2027)".
QString when(const WorkingTimeLaw::Finding &finding);
QString paragraph(WorkingTimeLaw::Rule rule);           // "§ 3", "§ 4", "§ 5", "§ 11"
QString rule(WorkingTimeLaw::Rule rule);                // "Arbeit am Tag", "Pausen", …
QString figure(const WorkingTimeLaw::Finding &finding); // "10:15", "14", "keiner"
QString limit(const WorkingTimeLaw::Finding &finding);  // "höchstens 10:00", …

// One sentence: "10:15 Stunden am Tag — mehr als 10 (§ 3)", "Ruhezeit 9:30 — weniger als 11
// Stunden (§ 5)". A finding on another day than `day` names its day.
QString sentence(const WorkingTimeLaw::Finding &finding, QDate day);

} // namespace LawFindingTexts
