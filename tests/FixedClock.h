#pragma once

#include "rules/Clock.h"

#include <QDateTime>

// The moment tests take as "now" unless they need another: Monday, 2 March 2026, 09:30.
inline QDateTime testNow() {
    return QDateTime(QDate(2026, 3, 2), QTime(9, 30));
}

// A clock that stands still at one moment.
inline Clock fixedClock(const QDateTime &at = testNow()) {
    return [at] {
        return at;
    };
}

// A clock the test moves by setting `now`; it must outlive the clocks it hands out.
struct SettableClock {
    QDateTime now = testNow();
    Clock clock() {
        return [this] {
            return now;
        };
    }
};
