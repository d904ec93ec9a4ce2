/*
 * Decides where a stored window reopens on the screen areas the caller passes in. One path keeps
 * or drops a bare corner, depending on how much title bar would show; the other fits a whole
 * window: it adds the frame, picks the area with the largest overlap, shrinks and moves the outer
 * rectangle into it, then takes the frame off again.
 */
#include "app/WindowPosition.h"

#include <algorithm>
#include <cstdint>

QPoint visibleWindowPosition(QPoint stored, int width, int titleBarHeight, QPoint fallback,
                             const QList<QRect> &availableScreens) {
    // 64-bit edges: stored values near the int limits would overflow the right and bottom edges.
    const std::int64_t left = stored.x();
    const std::int64_t top = stored.y();
    const std::int64_t right = left + std::max(width, 1);
    const std::int64_t bottom = top + std::max(titleBarHeight, 1);
    for (const QRect &screen : availableScreens) {
        const std::int64_t across =
            std::min<std::int64_t>(right, std::int64_t(screen.x()) + screen.width()) -
            std::max<std::int64_t>(left, screen.x());
        const std::int64_t down =
            std::min<std::int64_t>(bottom, std::int64_t(screen.y()) + screen.height()) -
            std::max<std::int64_t>(top, screen.y());
        // Each screen is judged alone; parts on two screens are not added up. With a 30-pixel
        // title bar and a screen 1920 wide from 0, a window stored at x 1890 shows 30 pixels and
        // stays, one at 1900 shows 20 and goes to fallback. A rectangle beside the screen gives a
        // negative overlap.
        if (across >= titleBarHeight && down >= std::max(titleBarHeight / 2, 1))
            return stored;
    }
    return fallback;
}

QRect fittedWindowRect(QRect outer, QRect available) {
    outer.setWidth(std::min(outer.width(), available.width()));
    outer.setHeight(std::min(outer.height(), available.height()));
    // Shrinking must come first: std::clamp needs its upper bound not below its lower one. The +1
    // is there because QRect::right() is left + width - 1: on an area from 0 to 1919, a window 800
    // wide may start at 1120 at most.
    outer.moveLeft(
        std::clamp(outer.left(), available.left(), available.right() - outer.width() + 1));
    outer.moveTop(
        std::clamp(outer.top(), available.top(), available.bottom() - outer.height() + 1));
    return outer;
}

QRect fittedWindowGeometry(QRect geometry, QMargins frame, const QList<QRect> &availableScreens) {
    // A stored size near the int limit would overflow once the frame is added.
    geometry.setSize(geometry.size().boundedTo({1 << 20, 1 << 20}));
    const QRect outer(geometry.topLeft(), geometry.size().grownBy(frame));
    const QRect *best = nullptr;
    // Below zero, so that a window lying on no screen still gets the first one, whose overlap
    // counts as 0. On equal overlaps the earlier screen stays.
    std::int64_t bestArea = -1;
    for (const QRect &screen : availableScreens) {
        const QRect common = screen.intersected(outer);
        const std::int64_t area =
            common.isEmpty() ? 0 : std::int64_t(common.width()) * common.height();
        if (area > bestArea) {
            best = &screen;
            bestArea = area;
        }
    }
    if (!best)
        return geometry;
    const QRect fitted = fittedWindowRect(outer, *best);
    return {fitted.topLeft(), fitted.size().shrunkBy(frame)};
}
