#pragma once

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

// A date or time typed the German way as one whole value.
// Dates: d.M.yyyy with one or two digits for day and month ("4.1.2027", "04.01.2027") or eight
// digits ddMMyyyy. Times: H or HH (a full hour), H:mm or HH:mm, or three or four digits
// ("915", "0915"). Anything else, and a value no calendar or clock has ("31.02.2027", "25:70"),
// is no value. A field may admit fewer dates than the calendar.
std::optional<QDate> parseTypedDate(const QString &text);

// Whether a time field takes "24:00" ("24", "2400"), as time sheets write the end of a day: as
// 0:00, which an end before its start makes the next day's.
enum class DayEnd { Refused, Midnight };

std::optional<QTime> parseTypedTime(const QString &text, DayEnd dayEnd = DayEnd::Refused);

// Whether the text is complete, so nothing more can be typed to it: the year has four
// digits, the minutes two.
bool isWholeTypedDate(const QString &text);
bool isWholeTypedTime(const QString &text);
