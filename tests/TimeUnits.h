#pragma once

// Times of day and durations as the database stores them: fractions of a day.
constexpr double hour = 1.0 / 24;
constexpr double minute = 1.0 / 1440;
