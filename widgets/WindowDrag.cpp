/*
 * Lets a panel drag its window, using an event filter that is a child of the panel. A left press
 * first asks the window system to do the move; if that is refused, the filter records where the
 * window was grabbed and moves it on each mouse move until the left button is released.
 */
#include "widgets/WindowDrag.h"

#include <QEvent>
#include <QMouseEvent>
#include <QObject>
#include <QPoint>
#include <QWidget>
#include <QWindow>

namespace {

class WindowDragFilter : public QObject {
public:
    explicit WindowDragFilter(QWidget *titlePanel) : QObject(titlePanel), mTitlePanel(titlePanel) {}

    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched != mTitlePanel) {
            return false;
        }
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            pressed(static_cast<QMouseEvent *>(event));
            break;
        case QEvent::MouseMove:
            moved(static_cast<QMouseEvent *>(event));
            break;
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
                mFollowing = false;
            }
            break;
        default:
            break;
        }
        // Events are watched but not consumed, so the panel still handles them itself.
        return false;
    }

private:
    void pressed(QMouseEvent *event) {
        if (event->button() != Qt::LeftButton) {
            return;
        }
        QWidget *window = mTitlePanel->window();
        // The system move takes the pointer over from the panel's implicit grab.
        if (QWindow *handle = window->windowHandle(); handle && handle->startSystemMove()) {
            mFollowing = false;
            return;
        }
        mFollowing = true;
        // Global coordinates stay valid while the window moves under the pointer. Grabbed at (500,
        // 300) with the window at (400, 280), the offset is (100, 20); a pointer at (510, 305)
        // then puts the window at (410, 285).
        mGrabOffset = event->globalPosition().toPoint() - window->pos();
    }

    void moved(QMouseEvent *event) {
        // The button check also stops the window from following if the release never reached the
        // panel.
        if (!mFollowing || !(event->buttons() & Qt::LeftButton)) {
            return;
        }
        mTitlePanel->window()->move(event->globalPosition().toPoint() - mGrabOffset);
    }

    QWidget *mTitlePanel;
    bool mFollowing = false;
    QPoint mGrabOffset;
};

} // namespace

void enableWindowDrag(QWidget *titlePanel) {
    titlePanel->installEventFilter(new WindowDragFilter(titlePanel));
}
