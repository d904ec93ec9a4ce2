#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

// Top-left corner of a box of size box centred on the outer rectangle window; the halves are
// integer halves rounded toward zero.
QPoint centredPosition(const QRect &window, const QSize &box);

// The message boxes of every window, centred on the active window (on the screen when none is
// active). Modal; they return when closed.

// "Information" with one button "OK".
void informationBox(const QString &text);

enum class DefaultAnswer { Yes, No };

// A question with the buttons "Ja" and "Nein" (Alt+J, Alt+N); true for "Ja". Return gives the
// default answer.
bool confirmationBox(const QString &text, DefaultAnswer answer = DefaultAnswer::Yes);

// An information box centred on the screen.
void showInformation(const QString &text);

// Tells that no program could open address (a web page, an e-mail address), centred on the
// active window; the address can be selected and copied from the box.
void showUnopenedAddress(const QString &address, bool mail);
