#pragma once

#include <functional>

class QWidget;

// Calls onRequest when the window system asks to close window (its close box, Alt+F4, the
// window list) while a modal window blocks it: Qt drops such a request unseen. On X11 and
// Windows; elsewhere the request stays dropped. The handler lives as long as window.
void onBlockedCloseRequest(QWidget *window, std::function<void()> onRequest);
