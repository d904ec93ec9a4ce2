/*
 * Picks an entry's surcharge by precedence: the category's own, then the holiday's, then the
 * weekday's.
 */
#include "store/SurchargeChoice.h"

#include "store/Holidays.h"
#include "store/TimeArithmetic.h"

QString daySurcharge(const SurchargeRules &rules, QDate date) {
    // Tested before the weekday, so a holiday on a Sunday gives rules.holiday, not weekday[1].
    if (!rules.state.isEmpty() && !Holidays::nameOf(date, rules.state).isEmpty())
        return rules.holiday;
    return rules.weekday[size_t(Datumsteile(valueFromDate(date)).Wochentag)];
}

QString chosenSurcharge(const SurchargeRules &rules, QDate date, const QString &categorySurcharge) {
    return categorySurcharge.isEmpty() ? daySurcharge(rules, date) : categorySurcharge;
}
