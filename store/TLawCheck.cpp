/*
 * Runs the working time rules over a period, or over the account's days as they would be with
 * entries not yet stored. For the latter, each touched day is put together from its rows in Daten
 * plus the new entries and set in a local set of days, which around() then checks, keeping only
 * the findings the change can bear on. Nothing is written to the database.
 */
#include "store/TLawCheck.h"

#include "rules/PayrollBands.h"
#include "rules/TimeArithmetic.h"
#include "store/EDatabaseError.h"
#include "store/SqlStatement.h"
#include "store/TConnection.h"
#include "store/TWorkingTimeAccount.h"

#include <algorithm>
#include <cmath>
#include <map>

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
    // The years come from firstNeeded and lastNeeded, not from the period itself, so a check that
    // looks across New Year has the holidays of both years.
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
    // The half-open range also catches a Datum with a time part: day 45000 takes in 45000.75 but
    // not 45001.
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
        // With entry 7 stored on 45000 and typed for 45001, day 45000 is rebuilt without it here.
        // If the day is unchanged, the rebuilding below is enough, as it leaves out the stored
        // version too.
        if (query.next() && !query.isNull(0) && std::floor(query.value(0).toDouble()) != day) {
            const double stored = std::floor(query.value(0).toDouble());
            WorkingTimeLaw::setDay(days, dateFromValue(stored), entriesOfDay(stored, id));
        }
    }
    std::vector<WorkingTimeLaw::Entry> entries = entriesOfDay(day, id);
    entries.push_back({day, von, bis});
    const QDate date = dateFromValue(day);
    WorkingTimeLaw::setDay(days, date, entries);
    // Only the new day counts as changed; the old one was rebuilt so that the moved entry is not
    // counted twice.
    return around(days, {date.toJulianDay()});
}

std::vector<Finding> TLawCheck::forNewEntries(const std::vector<WorkingTimeLaw::Entry> &entries) {
    // Grouped by whole day, so that setDay gets all entries of a day at once, stored and new
    // together.
    std::map<double, std::vector<WorkingTimeLaw::Entry>> byDay;
    for (const WorkingTimeLaw::Entry &entry : entries)
        byDay[std::floor(entry.datum)].push_back(entry);
    // around() takes the smallest changed day and so needs at least one.
    if (byDay.empty())
        return {};
    WorkingTimeLaw::Days days = mAccount->worked().lawDays();
    QSet<qint64> changed;
    for (auto &[day, added] : byDay) {
        std::vector<WorkingTimeLaw::Entry> all = entriesOfDay(day, 0);
        all.insert(all.end(), added.cbegin(), added.cend());
        const QDate date = dateFromValue(day);
        WorkingTimeLaw::setDay(days, date, all);
        changed.insert(date.toJulianDay());
    }
    return around(days, changed);
}

std::vector<Finding> TLawCheck::around(const WorkingTimeLaw::Days &days,
                                       const QSet<qint64> &changed) {
    // A changed day with work ends the rest before the next day with entries, and counts in
    // the 24 weeks ending with its week.
    QSet<qint64> restDays;
    QSet<qint64> sundays;
    qint64 first = *std::min_element(changed.cbegin(), changed.cend());
    qint64 last = first;
    for (const qint64 day : changed) {
        // Days of the week run from 1 to 7, so a Wednesday adds 4 and a Sunday 0. The result is
        // never before the day itself, which keeps each changed day within first to last.
        const qint64 sunday = day + (Qt::Sunday - QDate::fromJulianDay(day).dayOfWeek());
        sundays.insert(sunday);
        last = std::max(last, sunday);
        if (!days.contains(day))
            continue;
        // The next day with entries may lie well past the Sunday, so the checked range is
        // stretched to reach it.
        if (const auto next = days.upper_bound(day); next != days.end()) {
            restDays.insert(next->first);
            last = std::max(last, next->first);
        }
    }
    const QDate from = QDate::fromJulianDay(first);
    const QDate to = QDate::fromJulianDay(last);
    std::vector<Finding> findings;
    for (const Finding &finding :
         WorkingTimeLaw::check(days, holidays(from, to), settings(), from, to)) {
        const qint64 day = finding.day.toJulianDay();
        // The range also covers days the change does not concern. For a changed Wednesday with
        // work on Thursday, all findings of Wednesday stay, but only Rest on Thursday and
        // WeeklyAverage on Sunday.
        if (changed.contains(day) ||
            (restDays.contains(day) && finding.rule == WorkingTimeLaw::Rule::Rest) ||
            (sundays.contains(day) && finding.rule == WorkingTimeLaw::Rule::WeeklyAverage))
            findings.push_back(finding);
    }
    return findings;
}
