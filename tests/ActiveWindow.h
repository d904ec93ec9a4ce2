#pragma once

#include <QApplication>
#include <QTest>
#include <QWidget>

// Waits until window is the application's active window. QTest::qWaitForWindowActive also
// counts a window whose transient parent is active, so for a secondary window it may return
// before the window has the focus.
inline bool waitForActiveWindow(QWidget *window, int timeout = 5000) {
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, timeout);
}

// Whether window refuses input as it should while the secondary window modal is open: it keeps
// its enabled looks, and modal is the window that takes the input.
inline bool blockedBy(QWidget *window, QWidget *modal) {
    return window->isEnabled() && window != modal && QApplication::activeModalWidget() == modal;
}

// Whether no secondary window blocks window any more.
inline bool unblocked(QWidget *window) {
    return window->isEnabled() && !QApplication::activeModalWidget();
}
