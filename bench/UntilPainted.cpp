/*
 * Turns the event loop until a paint event reaches the grid's viewport, where an item view draws
 * its rows. The filter sees the event before the grid does and lets it through; processEvents
 * returns after the grid has handled it. The grid must be visible, since a hidden widget gets no
 * paint event and the loop has no other end.
 */
#include "UntilPainted.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>

void untilPainted(QAbstractItemView *grid) {
    struct Watch : QObject {
        bool painted = false;
        bool eventFilter(QObject *, QEvent *event) override {
            painted = painted || event->type() == QEvent::Paint;
            return false;
        }
    } watch;
    grid->viewport()->installEventFilter(&watch);
    for (int round = 0; !watch.painted; ++round) {
        if (round == 2)
            grid->viewport()->update(); // a change that asked for no paint is painted all the same
        QCoreApplication::processEvents();
    }
    grid->viewport()->removeEventFilter(&watch);
}
