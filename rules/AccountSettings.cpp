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
    for (const DayOff &off : daysOff)
        if (off.first <= date && date <= off.last)
            return off.kind;
    return std::nullopt;
}

double AccountSettings::targetOn(QDate date) const {
    const TargetHours *valid = targets.isEmpty() ? nullptr : &targets.constFirst();
    for (const TargetHours &target : targets)
        if (target.validFrom <= date)
            valid = &target;
    return valid ? valid->perWeekday[size_t(date.dayOfWeek())] : 0;
}
