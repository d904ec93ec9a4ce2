/*
 * Reads typed dates and times in two steps: a pattern decides the shape, then QDate or QTime
 * decides whether the value exists. Each pattern has a separated and a digits-only alternative
 * with groups of their own, and number takes whichever matched.
 */
#include "rules/TypedDateTime.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {

const QRegularExpression &datePattern() {
    static const QRegularExpression pattern(
        u"^(?:(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})|(\\d{2})(\\d{2})(\\d{4}))$"_s);
    return pattern;
}

const QRegularExpression &timePattern() {
    // "915" matches the second alternative: the hour group gives back a digit so that two remain
    // for the minutes, 9 and 15.
    static const QRegularExpression pattern(u"^(?:(\\d{1,2})(?::(\\d{2}))?|(\\d{1,2})(\\d{2}))$"_s);
    return pattern;
}

// The number of the first group that took part in the match.
int number(const QRegularExpressionMatch &match, int group, int otherGroup) {
    return (match.hasCaptured(group) ? match.captured(group) : match.captured(otherGroup)).toInt();
}

} // namespace

std::optional<QDate> parseTypedDate(const QString &text) {
    const QRegularExpressionMatch match = datePattern().match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(number(match, 3, 6), number(match, 2, 5), number(match, 1, 4));
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QTime> parseTypedTime(const QString &text, DayEnd dayEnd) {
    const QRegularExpressionMatch match = timePattern().match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const int hours = number(match, 1, 3);
    const int minutes = number(match, 2, 4); // none typed: the full hour
    // Tested before QTime::isValid, which refuses hour 24; "24:01" still fails there.
    if (dayEnd == DayEnd::Midnight && hours == 24 && minutes == 0)
        return QTime(0, 0);
    if (!QTime::isValid(hours, minutes, 0))
        return std::nullopt;
    return QTime(hours, minutes);
}

// Tests the shape alone: "31.02.2027" is whole, though parseTypedDate refuses it.
bool isWholeTypedDate(const QString &text) {
    static const QRegularExpression pattern(u"^(?:\\d{1,2}\\.\\d{1,2}\\.\\d{4}|\\d{8})$"_s);
    return pattern.match(text).hasMatch();
}

bool isWholeTypedTime(const QString &text) {
    static const QRegularExpression pattern(u"^(?:\\d{1,2}:\\d{2}|\\d{4})$"_s);
    return pattern.match(text).hasMatch();
}
