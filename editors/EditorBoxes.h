#pragma once

#include "widgets/CentredBox.h"

#include <QString>

#include <initializer_list>

class QDateTimeEdit;

// The questions and refusals every editor asks and tells, in the boxes of widgets/CentredBox.h.

// "Die Dauer ist 0:00. Trotzdem speichern?", answered "Nein" by default.
bool confirmZeroLength();

// Tells of the first field that shows a typed text which is no value (see installDateTimeKeys)
// and puts the focus there; true then, and nothing may be saved.
bool refuseInvalidTyping(std::initializer_list<QDateTimeEdit *> fields);
