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
        if (across >= titleBarHeight && down >= std::max(titleBarHeight / 2, 1))
            return stored;
    }
    return fallback;
}
