/*
 * Builds the German overlap question from date-time values whose whole part is the day and whose
 * fraction is the time of day.
 */
#include "editors/EntryQuestions.h"

#include "rules/EntryOverlap.h"
#include "rules/TimeArithmetic.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Drops the day before converting, so 2.25 and 0.25 both give 06:00.
QString hhmm(double value) {
    return timeFromValue(value - std::floor(value)).toString(u"HH:mm"_s);
}

} // namespace

QString overlapQuestion(const EntryTimes &other, double datum) {
    const QString day = std::floor(other.datum) == std::floor(datum)
                            ? QString()
                            : dateFromValue(other.datum).toString(u"dd.MM.yyyy "_s);
    const QString category =
        other.kategorie.isEmpty() ? QString() : u" (%1)"_s.arg(other.kategorie);
    // One arg call fills all four places in a single pass, so a category that itself contains %1
    // is not expanded.
    return u"Der Eintrag überschneidet sich mit %1%2–%3%4. Trotzdem speichern?"_s.arg(
        day, hhmm(other.von), hhmm(other.bis), category);
}
