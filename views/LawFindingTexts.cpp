/*
 * Turns a finding of the working-time check into German texts, either in parts for a table or as
 * one sentence. The finding's rule decides how its numbers are read: figure and limit are minutes
 * for working times, breaks and rests, and a count of Sundays for FreeSundays, while the limit of
 * the two replacement rules is in days. The functions keep no state, so they can be called in any
 * order.
 */
#include "views/LawFindingTexts.h"

using namespace Qt::StringLiterals;
using WorkingTimeLaw::Finding;
using WorkingTimeLaw::Rule;

namespace LawFindingTexts {

namespace {

const QString dayNames[] = {u"Mo"_s, u"Di"_s, u"Mi"_s, u"Do"_s, u"Fr"_s, u"Sa"_s, u"So"_s};

// The average of a week over the 24 weeks, rounded up so that "mehr als 48" never shows 48:00.
qint64 weeklyAverage(qint64 minutes) {
    // Integer division rounds down, so adding averageWeeks - 1 first lifts any remainder to the
    // next full minute: over 24 weeks, 69121 minutes give 2881 (48:01), while exactly 69120 stay
    // at 2880 (48:00).
    return (minutes + WorkingTimeLaw::averageWeeks - 1) / WorkingTimeLaw::averageWeeks;
}

// Full hours lose their minutes: 600 gives "10", 630 gives "10:30".
QString hours(qint64 minutes) {
    return minutes % 60 == 0 ? QString::number(minutes / 60) : duration(minutes);
}

} // namespace

// The minutes are padded to two digits, the hours are not: 605 gives "10:05", 570 gives "9:30".
QString duration(qint64 minutes) {
    return u"%1:%2"_s.arg(minutes / 60).arg(minutes % 60, 2, 10, QChar(u'0'));
}

QString when(const Finding &finding) {
    if (finding.rule == Rule::WeeklyAverage) {
        // For the average, day is the Sunday that ends the 24 weeks; six days back is the Monday
        // of the same week, so 20.06.2027 gives 14.06.
        const QDate monday = finding.day.addDays(-6);
        return u"KW %1 (%2–%3)"_s.arg(finding.day.weekNumber())
            .arg(monday.toString(u"dd.MM."_s), finding.day.toString(u"dd.MM.yyyy"_s));
    }
    // dayOfWeek counts from 1 for Monday to 7 for Sunday, hence the - 1. An invalid date has 0 and
    // would index before the array, so the finding must carry a real day.
    return dayNames[finding.day.dayOfWeek() - 1] + u' ' + finding.day.toString(u"dd.MM.yyyy"_s);
}

QString paragraph(Rule rule) {
    switch (rule) {
    case Rule::DailyMaximum:
    case Rule::WeeklyAverage:
        return u"§ 3"_s;
    case Rule::Breaks:
    case Rule::Stretch:
        return u"§ 4"_s;
    case Rule::Rest:
        return u"§ 5"_s;
    case Rule::FreeSundays:
    case Rule::SundayReplacement:
    case Rule::HolidayReplacement:
        return u"§ 11"_s;
    }
    return {};
}

QString rule(Rule rule) {
    switch (rule) {
    case Rule::DailyMaximum:
        return u"Arbeit am Tag"_s;
    case Rule::WeeklyAverage:
        return u"Durchschnitt in 24 Wochen"_s;
    case Rule::Breaks:
        return u"Pausen"_s;
    case Rule::Stretch:
        return u"Arbeit ohne Pause"_s;
    case Rule::Rest:
        return u"Ruhezeit"_s;
    case Rule::FreeSundays:
        return u"Freie Sonntage im Jahr"_s;
    case Rule::SundayReplacement:
        return u"Ersatzruhetag für den Sonntag"_s;
    case Rule::HolidayReplacement:
        return u"Ersatzruhetag für den Feiertag"_s;
    }
    return {};
}

QString figure(const Finding &finding) {
    switch (finding.rule) {
    case Rule::WeeklyAverage:
        return duration(weeklyAverage(finding.figure)) + u" je Woche"_s;
    case Rule::FreeSundays:
        return QString::number(finding.figure);
    case Rule::SundayReplacement:
    case Rule::HolidayReplacement:
        return u"kein freier Werktag"_s;
    // Left here are DailyMaximum, Breaks, Stretch and Rest, whose figures are minutes; a new rule
    // with another unit needs its own case.
    default:
        return duration(finding.figure);
    }
}

QString limit(const Finding &finding) {
    switch (finding.rule) {
    case Rule::DailyMaximum:
    case Rule::Stretch:
        return u"höchstens "_s + duration(finding.limit);
    // This limit is the total of all 24 weeks and is divided back to one: 69120 / 24 = 2880, shown
    // as 48:00.
    case Rule::WeeklyAverage:
        return u"höchstens %1 je Woche"_s.arg(
            duration(finding.limit / WorkingTimeLaw::averageWeeks));
    case Rule::Breaks:
    case Rule::Rest:
        return u"mindestens "_s + duration(finding.limit);
    case Rule::FreeSundays:
        return u"mindestens "_s + QString::number(finding.limit);
    case Rule::SundayReplacement:
        return u"innerhalb von %1 Tagen"_s.arg(finding.limit);
    // Held in days but told in weeks: 56 becomes 8.
    case Rule::HolidayReplacement:
        return u"innerhalb von %1 Wochen"_s.arg(finding.limit / 7);
    }
    return {};
}

QString sentence(const Finding &finding, QDate day) {
    // Goes into the Rest sentence: 570 minutes against 660, found for 02.03. but asked for another
    // day, give "Ruhezeit 9:30 vor dem 02.03. — weniger als 11 Stunden (§ 5)".
    const QString onDay =
        finding.day == day ? QString() : u" vor dem "_s + finding.day.toString(u"dd.MM."_s);
    const QString law = u" ("_s + paragraph(finding.rule) + u')';
    switch (finding.rule) {
    case Rule::DailyMaximum:
        return u"%1 Stunden am Tag — mehr als %2"_s.arg(duration(finding.figure),
                                                        hours(finding.limit)) +
               law;
    case Rule::WeeklyAverage:
        return u"Im Schnitt %1 Stunden je Woche in 24 Wochen — mehr als %2"_s.arg(
                   duration(weeklyAverage(finding.figure)),
                   hours(finding.limit / WorkingTimeLaw::averageWeeks)) +
               law;
    case Rule::Breaks:
        return u"Pausen %1 — weniger als %2 Minuten"_s.arg(duration(finding.figure))
                   .arg(finding.limit) +
               law;
    case Rule::Stretch:
        return u"%1 Stunden ohne Pause — mehr als %2"_s.arg(duration(finding.figure),
                                                            hours(finding.limit)) +
               law;
    case Rule::Rest:
        return u"Ruhezeit %1%2 — weniger als %3 Stunden"_s.arg(duration(finding.figure), onDay,
                                                               hours(finding.limit)) +
               law;
    case Rule::FreeSundays:
        return u"%1 freie Sonntage im Jahr %2 — weniger als %3"_s.arg(finding.figure)
                   .arg(finding.day.year())
                   .arg(finding.limit) +
               law;
    case Rule::SundayReplacement:
        return u"Sonntagsarbeit ohne freien Werktag innerhalb von %1 Tagen"_s.arg(finding.limit) +
               law;
    case Rule::HolidayReplacement:
        return u"Feiertagsarbeit ohne freien Werktag innerhalb von %1 Wochen"_s.arg(finding.limit /
                                                                                    7) +
               law;
    }
    return {};
}

} // namespace LawFindingTexts
