#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

// Top-left corner of a box of size box centred on the outer rectangle window; the halves are
// integer halves rounded toward zero.
QPoint centredPosition(const QRect &window, const QSize &box);

// An information box ("Information", one button "OK") centred on the active window, or on
// the screen when no window is active. Modal; returns when it is closed.
void showCentredInformation(const QString &text);

// An information box centred on the screen.
void showInformation(const QString &text);

// Tells that no program could open address (a web page, an e-mail address), centred on the
// active window; the address can be selected and copied from the box.
void showUnopenedAddress(const QString &address, bool mail);
