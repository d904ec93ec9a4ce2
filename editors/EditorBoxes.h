#pragma once

#include <QString>

#include <initializer_list>

class QDateTimeEdit;

// The message boxes of the editors, centred on the active window (on the screen when none is
// active). Modal; they return when closed.

// "Information" with one button "OK".
void informationBox(const QString &text);

enum class DefaultAnswer { Yes, No };

// A question with the buttons "Ja" and "Nein" (Alt+J, Alt+N); true for "Ja". Return gives the
// default answer.
bool confirmationBox(const QString &text, DefaultAnswer answer = DefaultAnswer::Yes);

// "Die Dauer ist 0:00. Trotzdem speichern?", answered "Nein" by default.
bool confirmZeroLength();

// Tells of the first field that shows a typed text which is no value (see installDateTimeKeys)
// and puts the focus there; true then, and nothing may be saved.
bool refuseInvalidTyping(std::initializer_list<QDateTimeEdit *> fields);
