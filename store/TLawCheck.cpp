#include "store/TLawCheck.h"

#include "rules/PayrollBands.h"
#include "rules/TimeArithmetic.h"
#include "store/EDatabaseError.h"
#include "store/SqlStatement.h"
#include "store/TConnection.h"
#include "store/TWorkingTimeAccount.h"

#include <cmath>

using namespace Qt::StringLiterals;
using WorkingTimeLaw::Finding;

bool TLawCheck::active() {
    try {
        return mAccount->settings().checksLaw();
    } catch (const EDatabaseError &) {
        return false;
    }
}

WorkingTimeLaw::Settings TLawCheck::settings() {
    return {mAccount->settings().shortRest};
}

QSet<qint64> TLawCheck::holidays(QDate first, QDate last) {
    return PayrollBands::holidaysOf(mAccount->settings().state,
                                    WorkingTimeLaw::firstNeeded(first).year(),
                                    WorkingTimeLaw::lastNeeded(last).year());
}

std::vector<Finding> TLawCheck::period(QDate first, QDate last) {
    return WorkingTimeLaw::check(mAccount->worked().lawDays(), holidays(first, last), settings(),
                                 first, last);
}

std::vector<WorkingTimeLaw::Entry> TLawCheck::entriesOfDay(double day, qint64 exceptId) {
    SqlStatement query(mConnection->database(),
                       u"Die Einträge des Tages können nicht gelesen werden: "_s);
    query.exec(u"SELECT Von, Bis FROM Daten WHERE Datum >= ? AND Datum < ? AND ID <> ?"_s,
               {day, day + 1, exceptId});
    std::vector<WorkingTimeLaw::Entry> entries;
    while (query.next())
        entries.push_back({day, query.value(0).toDouble(), query.value(1).toDouble()});
    return entries;
}

std::vector<Finding> TLawCheck::forEntry(qint64 id, double datum, double von, double bis) {
    WorkingTimeLaw::Days days = mAccount->worked().lawDays();
    const double day = std::floor(datum);
    if (id > 0) {
        // A stored entry moved to another day leaves its old day.
        SqlStatement query(mConnection->database(), u"Der Eintrag kann nicht gelesen werden: "_s);
        query.exec(u"SELECT Datum FROM Daten WHERE ID = ?"_s, {id});
        if (query.next() && !query.isNull(0) && std::floor(query.value(0).toDouble()) != day) {
            const double stored = std::floor(query.value(0).toDouble());
            WorkingTimeLaw::setDay(days, dateFromValue(stored), entriesOfDay(stored, id));
        }
    }
    std::vector<WorkingTimeLaw::Entry> entries = entriesOfDay(day, id);
    entries.push_back({day, von, bis});
    const QDate date = dateFromValue(day);
    WorkingTimeLaw::setDay(days, date, entries);

    // The rest before the next day with entries ends the rest after this one, if it has work.
    const auto next = days.upper_bound(date.toJulianDay());
    const QDate nextDay = next == days.end() || !days.contains(date.toJulianDay())
                              ? date
                              : QDate::fromJulianDay(next->first);
    const QDate sunday = date.addDays(Qt::Sunday - date.dayOfWeek());
    const QDate last = std::max(sunday, nextDay);
    std::vector<Finding> findings;
    for (const Finding &finding :
         WorkingTimeLaw::check(days, holidays(date, last), settings(), date, last))
        if (finding.day == date ||
            (finding.day == nextDay && finding.rule == WorkingTimeLaw::Rule::Rest) ||
            (finding.day == sunday && finding.rule == WorkingTimeLaw::Rule::WeeklyAverage))
            findings.push_back(finding);
    return findings;
}
