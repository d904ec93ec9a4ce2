/*
 * Finds the target hours and the kind of day off that hold on a date, and cuts days out of a
 * range; both lookups depend on the order of their list.
 */
#include "rules/AccountSettings.h"

using namespace Qt::StringLiterals;

QString dayOffKindName(DayOffKind kind) {
    switch (kind) {
    case DayOffKind::Vacation:
        return u"Urlaub"_s;
    case DayOffKind::Sickness:
        return u"Krank"_s;
    case DayOffKind::TimeOffInLieu:
        return u"Freizeitausgleich"_s;
    }
    return {};
}

std::optional<DayOffKind> dayOffOn(const QList<DayOff> &daysOff, QDate date) {
    // Where ranges overlap, the first in the list decides.
    for (const DayOff &off : daysOff)
        if (off.first <= date && date <= off.last)
            return off.kind;
    return std::nullopt;
}

QList<DayOff> withoutDays(const DayOff &off, QDate from, QDate to) {
    if (to < off.first || off.last < from)
        return {DayOff{0, off.first, off.last, off.kind}};
    // Taking the 3rd and 4th out of the 1st to 10th leaves 1st to 2nd and 5th to 10th.
    QList<DayOff> left;
    if (off.first < from)
        left << DayOff{0, off.first, from.addDays(-1), off.kind};
    if (to < off.last)
        left << DayOff{0, to.addDays(1), off.last, off.kind};
    return left;
}

double AccountSettings::targetOn(QDate date) const {
    const TargetHours *valid = targets.isEmpty() ? nullptr : &targets.constFirst();
    // The last match wins, so targets must ascend by validFrom; a date before them all keeps the
    // first.
    for (const TargetHours &target : targets)
        if (target.validFrom <= date)
            valid = &target;
    return valid ? valid->perWeekday[size_t(date.dayOfWeek())] : 0;
}
