#pragma once

#include <QDateTime>

#include <functional>

// "What time is it" for the whole program: every part that needs the date or the time asks the
// one clock it was given, so that a test can pin or move it.
using Clock = std::function<QDateTime()>;

// The wall clock, local time.
Clock systemClock();
