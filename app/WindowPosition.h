#pragma once

#include <QList>
#include <QMargins>
#include <QPoint>
#include <QRect>

// Where a window of the given outer width opens when its stored top-left corner is stored: there,
// if its title bar (the top titleBarHeight pixels of the outer rectangle) lies on one of the
// available screen areas by at least titleBarHeight pixels across and half of it down, so the
// user can see and grab it; else at fallback. Any stored value is accepted, however far out.
QPoint visibleWindowPosition(QPoint stored, int width, int titleBarHeight, QPoint fallback,
                             const QList<QRect> &availableScreens);

// The outer rectangle (window with its frame) moved, and shrunk where it is larger, so that it lies
// within available; a rectangle that already lies within is returned as it is.
QRect fittedWindowRect(QRect outer, QRect available);

// Where and how large (inner size) a window stored at geometry opens when its frame adds frame:
// on the available area that holds most of it, moved and shrunk into it; geometry as it is when
// no area is given.
QRect fittedWindowGeometry(QRect geometry, QMargins frame, const QList<QRect> &availableScreens);
