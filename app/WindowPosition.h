#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

// Where a window of the given outer width opens when its stored top-left corner is stored: there,
// if its title bar (the top titleBarHeight pixels of the outer rectangle) lies on one of the
// available screen areas by at least titleBarHeight pixels across and half of it down, so the
// user can see and grab it; else at fallback. Any stored value is accepted, however far out.
QPoint visibleWindowPosition(QPoint stored, int width, int titleBarHeight, QPoint fallback,
                             const QList<QRect> &availableScreens);
