#pragma once

#include <QDate>
#include <QList>
#include <QString>

// The public holidays of the German federal states, computed for any year from a table of
// rules: fixed dates, days at a distance from Easter Sunday and the Day of Repentance, each with
// the states and the years it holds in. Only holidays that hold in the whole state count, not
// those of single communities (Fronleichnam in parts of Saxony, Mariä Himmelfahrt in Bavaria).
namespace Holidays {

struct Holiday {
    QDate date;
    QString name;
};

struct State {
    QString code; // "BW" … "TH", the codes of ISO 3166-2:DE
    QString name; // "Baden-Württemberg" …
};

// The 16 states in alphabetical order of their names.
const QList<State> &states();

// Easter Sunday of the Gregorian calendar (anonymous Gregorian algorithm); year >= 1583.
QDate easterSunday(int year);

// The holidays of a year in a state, by date. An unknown or empty state code has none.
QList<Holiday> ofYear(int year, const QString &state);

// The name of the holiday on date in state; empty when the day is none.
QString nameOf(QDate date, const QString &state);

} // namespace Holidays
