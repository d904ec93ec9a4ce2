#pragma once

class QDateTimeEdit;

// Gives a date or time picker the keys users expect from such fields:
// - a typed separator ("." or ":") right after a section that has just been filled (and so moved
//   on by itself) is taken as that move, so "04.01.2026" or "08:30" typed key by key gives
//   exactly that value; elsewhere a separator moves to the next section as before;
// - with a calendar popup, Alt+Down and F4 open the calendar.
// The helper is owned by edit.
void installDateTimeKeys(QDateTimeEdit *edit);
