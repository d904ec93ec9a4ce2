#pragma once

#include <QString>

class QDateTimeEdit;

// Gives a date or time picker the keys users expect from such fields:
// - a digit typed when the field has just been entered (by Tab, Shift+Tab or a click on any
//   section), after Ctrl+A or Home, or while it shows a text that is no value, starts a whole
//   new value typed the German way ("4.1.2027", "04.01.2027", "9:15", "0915", see
//   TypedDateTime); it is taken once complete, or when the field is left or Return pressed.
//   Backspace takes back a character, Escape the whole typing; a paste is taken the same way;
// - a text that is no date or time the field admits ("31.02.2027", "25:70") is never turned
//   into another value: the field keeps its value, shows the text on red and
//   invalidTypingText tells it, until a new value is typed, chosen or set;
// - after the arrow keys, digits change the section as before, and a typed separator right
//   after a section that has just been filled (and so moved on by itself) is taken as that move;
// - with a calendar popup, Alt+Down and F4 open the calendar.
// Install it after every other event filter of the field, so they see the typed value. The
// helper is owned by edit.
void installDateTimeKeys(QDateTimeEdit *edit);

// "„31.02.2027“ ist kein gültiges Datum (Feld „Datum“)." for a field showing a typed text that
// is no value, named by its accessible name; empty while the field holds what it shows.
QString invalidTypingText(const QDateTimeEdit *edit);
