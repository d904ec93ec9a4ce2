/*
 * Picks a surcharge by precedence: the category's own, then the holiday's, even if that is empty,
 * then the weekday's. Wochentag runs from 1 to 7, so weekday[0] is not read here.
 */
#include "rules/SurchargeChoice.h"

#include "rules/Holidays.h"
#include "rules/TimeArithmetic.h"

QString daySurcharge(const SurchargeRules &rules, QDate date) {
    if (!rules.state.isEmpty() && !Holidays::nameOf(date, rules.state).isEmpty())
        return rules.holiday;
    return rules.weekday[size_t(Datumsteile(valueFromDate(date)).Wochentag)];
}

QString chosenSurcharge(const SurchargeRules &rules, QDate date, const QString &categorySurcharge) {
    return categorySurcharge.isEmpty() ? daySurcharge(rules, date) : categorySurcharge;
}
