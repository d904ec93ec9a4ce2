/*
 * Checks and formats surcharge texts. surchargeProblem normalises without cutting, so surplus
 * digits are noticed, and surchargeDisplayText cuts to the column only what passed that check.
 */
#include "rules/SurchargeInput.h"

#include "rules/EConvertError.h"
#include "rules/TimeArithmetic.h"

#include <cmath>

using namespace Qt::StringLiterals;

QString surchargeProblem(const QString &typed, const QString &fieldName) {
    if (typed.isEmpty())
        return QString();
    // Read as an entry reads it once it has normalised it, but whole.
    const QString whole = wholeNormalisedSurcharge(typed);
    double value = 0;
    try {
        value = AufschlagWert(whole);
    } catch (const EConvertError &) {
        return u"\u201E%1\u201C ist kein Aufschlag (Feld \u201E%2\u201C). Bitte eine Zahl "
               u"eingeben, z. B. 25 oder 12,5."_s.arg(typed, fieldName);
    }
    if (value > maxSurcharge)
        return u"\u201E%1\u201C ist zu groß für einen Aufschlag (Feld \u201E%2\u201C). Ein "
               u"Aufschlag beträgt höchstens 999,99 %."_s.arg(typed, fieldName);
    // Reached by values within the limit whose text is too long: "100,555" has 7 characters.
    // "1000" becomes "1000,00", also 7, but is reported above as too large.
    if (whole.size() > entrySurchargeSize || !std::isfinite(value))
        return u"\u201E%1\u201C hat zu viele Stellen für einen Aufschlag (Feld \u201E%2\u201C). "
               u"Bitte höchstens 999,99 mit zwei Nachkommastellen eingeben."_s.arg(typed,
                                                                                   fieldName);
    return QString();
}

QString surchargeDisplayText(const QString &stored) {
    // Empty stays empty here, where AufschlagNormieren would make it "0,00"; the message is
    // dropped, so no field name is needed.
    if (stored.isEmpty() || !surchargeProblem(stored, QString()).isEmpty())
        return stored;
    return AufschlagNormieren(stored);
}
