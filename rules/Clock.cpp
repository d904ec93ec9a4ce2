#include "rules/Clock.h"

Clock systemClock() {
    // The one place that reads the wall clock.
    return [] {
        return QDateTime::currentDateTime();
    };
}
