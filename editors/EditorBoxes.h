#pragma once

#include <QString>

// The message boxes of the editors, centred on the active window (on the screen when none is
// active). Modal; they return when closed.

// "Information" with one button "OK".
void informationBox(const QString &text);

// A question with the buttons "Ja" and "Nein"; true for "Ja". Return and Space answer "Ja",
// or "Nein" where saying no by accident loses less (noByDefault).
bool confirmationBox(const QString &text, bool noByDefault = false);
