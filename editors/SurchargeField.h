#pragma once

#include <QChar>

#include <functional>

class QKeyEvent;
class QLineEdit;
class QWidget;

// What the surcharge fields of the editors share: the comma is the decimal separator, so the
// point key types a comma.

// The point becomes a comma; every other character stays.
void commaForPoint(QChar &key);

// Lets handler change the character press types. When it does, target receives the changed
// key press instead and the result is true: the original press is then to be dropped.
bool retypeKey(QWidget *target, const QKeyEvent &press,
               const std::function<void(QChar &)> &handler);

// Makes the point key type a comma in edit.
void typeCommaForPoint(QLineEdit *edit);

// The text of edit as a category or weekday surcharge (checkSurcharge): true when an entry
// can take it. Otherwise the conversion message is shown, edit gets the focus with its text
// selected, and the result is false.
bool acceptSurcharge(QLineEdit *edit);
