#pragma once

#include <QChar>
#include <QString>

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

// Makes edit a surcharge field: the point key types a comma, and a typed or pasted text is kept
// whole, however long; one that is no surcharge is refused (acceptSurcharge), never cut.
void makeSurchargeField(QLineEdit *edit);

// The text of edit, the field named fieldName, as a surcharge (surchargeProblem): true when an
// entry can take it. Otherwise the message is shown, edit gets the focus with its text
// selected, and the result is false.
bool acceptSurcharge(QLineEdit *edit, const QString &fieldName);
