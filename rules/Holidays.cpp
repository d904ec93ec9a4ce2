/*
 * Computes a state's public holidays from a table of rules. ofYear() picks the rules that hold in
 * the year and state, has dateOf() turn each into a date and sorts the result; nameOf() searches
 * that list. Nothing is cached between calls, so each nameOf() works out the whole year again.
 */
#include "rules/Holidays.h"

#include <algorithm>
#include <climits>

using namespace Qt::StringLiterals;

namespace {

// Decides how dateOf() finds the day and which of the rule's month and day it reads; Repentance
// uses neither.
enum class Kind { Fixed, Easter, Repentance };

// A holiday whose years differ between states has several rows. These must not overlap in both
// state and year, or ofYear() would list the day twice.
struct Rule {
    const char16_t *name;
    Kind kind;
    int month;              // Fixed
    int day;                // Fixed: day of month; Easter: days after Easter Sunday
    const char16_t *states; // codes separated by blanks; empty for all
    // Both years are included; a row that leaves them out holds in every year.
    int first = 0;
    int last = INT_MAX;
};

// Has to name each state but SN, which has a row of its own without an end year.
constexpr const char16_t *allButSaxony = u"BW BY BE BB HB HH HE MV NI NW RP SL ST SH TH";

// Holidays introduced later, or held once, carry their years.
const Rule rules[] = {
    {u"Neujahr", Kind::Fixed, 1, 1, u""},
    {u"Heilige Drei Könige", Kind::Fixed, 1, 6, u"BW BY ST"},
    {u"Internationaler Frauentag", Kind::Fixed, 3, 8, u"BE", 2019},
    {u"Internationaler Frauentag", Kind::Fixed, 3, 8, u"MV", 2023},
    {u"Karfreitag", Kind::Easter, 0, -2, u""},
    {u"Ostersonntag", Kind::Easter, 0, 0, u"BB"},
    {u"Ostermontag", Kind::Easter, 0, 1, u""},
    {u"Tag der Arbeit", Kind::Fixed, 5, 1, u""},
    {u"Tag der Befreiung", Kind::Fixed, 5, 8, u"BE", 2020, 2020},
    {u"Tag der Befreiung", Kind::Fixed, 5, 8, u"BE", 2025, 2025},
    {u"Christi Himmelfahrt", Kind::Easter, 0, 39, u""},
    {u"Pfingstsonntag", Kind::Easter, 0, 49, u"BB"},
    {u"Pfingstmontag", Kind::Easter, 0, 50, u""},
    {u"Fronleichnam", Kind::Easter, 0, 60, u"BW BY HE NW RP SL"},
    {u"Jahrestag des Volksaufstandes vom 17. Juni 1953", Kind::Fixed, 6, 17, u"BE", 2028, 2028},
    {u"Mariä Himmelfahrt", Kind::Fixed, 8, 15, u"SL"},
    {u"Weltkindertag", Kind::Fixed, 9, 20, u"TH", 2019},
    {u"Tag der Deutschen Einheit", Kind::Fixed, 10, 3, u"", 1990},
    {u"Reformationstag", Kind::Fixed, 10, 31, u"BB MV SN ST TH"},
    {u"Reformationstag", Kind::Fixed, 10, 31, u"HB HH NI SH", 2017},
    // The 500th anniversary of the Reformation, once in every state.
    {u"Reformationstag", Kind::Fixed, 10, 31, u"BE BW BY HE NW RP SL", 2017, 2017},
    {u"Allerheiligen", Kind::Fixed, 11, 1, u"BW BY NW RP SL"},
    {u"Buß- und Bettag", Kind::Repentance, 0, 0, u"SN"},
    // Given up everywhere else from 1995 on to pay for the long-term care insurance.
    {u"Buß- und Bettag", Kind::Repentance, 0, 0, allButSaxony, 0, 1994},
    {u"1. Weihnachtstag", Kind::Fixed, 12, 25, u""},
    {u"2. Weihnachtstag", Kind::Fixed, 12, 26, u""},
};

bool holdsIn(const Rule &rule, const QString &state) {
    const QString states = QString::fromUtf16(rule.states);
    // Split into whole codes, so that part of a code or a blank between two cannot match.
    return states.isEmpty() || states.split(u' ').contains(state);
}

QDate dateOf(const Rule &rule, int year) {
    switch (rule.kind) {
    case Kind::Fixed:
        return QDate(year, rule.month, rule.day);
    case Kind::Easter:
        // The distance may be negative: Karfreitag is -2. With Easter on 31 March 2024, 39 days
        // later is 9 May.
        return Holidays::easterSunday(year).addDays(rule.day);
    case Kind::Repentance: {
        // The last Wednesday before 23 November.
        const QDate before(year, 11, 22);
        // Steps back from 22 November to a Wednesday. In 2024 the 22nd is a Friday, (5 - 3 + 7) %
        // 7 = 2, which gives the 20th; a Wednesday gives 0 and stays. Adding 7 keeps the remainder
        // from being negative on a Monday or Tuesday.
        return before.addDays(-((before.dayOfWeek() - Qt::Wednesday + 7) % 7));
    }
    }
    return {};
}

} // namespace

const QList<Holidays::State> &Holidays::states() {
    // Built once on first use. ofYear() accepts only the codes listed here, so a code used in a
    // rule has no effect until it is in this list.
    static const QList<State> list{
        {u"BW"_s, u"Baden-Württemberg"_s},
        {u"BY"_s, u"Bayern"_s},
        {u"BE"_s, u"Berlin"_s},
        {u"BB"_s, u"Brandenburg"_s},
        {u"HB"_s, u"Bremen"_s},
        {u"HH"_s, u"Hamburg"_s},
        {u"HE"_s, u"Hessen"_s},
        {u"MV"_s, u"Mecklenburg-Vorpommern"_s},
        {u"NI"_s, u"Niedersachsen"_s},
        {u"NW"_s, u"Nordrhein-Westfalen"_s},
        {u"RP"_s, u"Rheinland-Pfalz"_s},
        {u"SL"_s, u"Saarland"_s},
        {u"SN"_s, u"Sachsen"_s},
        {u"ST"_s, u"Sachsen-Anhalt"_s},
        {u"SH"_s, u"Schleswig-Holstein"_s},
        {u"TH"_s, u"Thüringen"_s},
    };
    return list;
}

// The integer divisions and remainders must stay as they are. h leads to the spring full moon, l
// on to the Sunday after it, and m corrects rare late dates. For 2024: a = 10, h = 4, l = 5, m =
// 0, and 4 + 5 + 114 = 123 gives month 123 / 31 = 3 and day 123 % 31 + 1 = 31, so 31 March.
QDate Holidays::easterSunday(int year) {
    const int a = year % 19;
    const int b = year / 100;
    const int c = year % 100;
    const int d = b / 4;
    const int e = b % 4;
    const int f = (b + 8) / 25;
    const int g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4;
    const int k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    const int month = (h + l - 7 * m + 114) / 31;
    const int day = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(year, month, day);
}

QList<Holidays::Holiday> Holidays::ofYear(int year, const QString &state) {
    QList<Holiday> list;
    // Needed because rules with empty states match any code: without it an unknown state would get
    // the nationwide holidays.
    if (std::none_of(states().cbegin(), states().cend(),
                     [&state](const State &known) { return known.code == state; }))
        return list;
    for (const Rule &rule : rules)
        if (year >= rule.first && year <= rule.last && holdsIn(rule, state))
            list.append({dateOf(rule, year), QString::fromUtf16(rule.name)});
    // The table is not in date order, as the Easter days move. A stable sort keeps table order
    // where two holidays share a date: on 1 May 2008 Tag der Arbeit stays ahead of Christi
    // Himmelfahrt.
    std::stable_sort(list.begin(), list.end(),
                     [](const Holiday &a, const Holiday &b) { return a.date < b.date; });
    return list;
}

QString Holidays::nameOf(QDate date, const QString &state) {
    // The first match is returned, so of two holidays on one date the one higher in the table
    // gives the name.
    for (const Holiday &holiday : ofYear(date.year(), state))
        if (holiday.date == date)
            return holiday.name;
    return {};
}
