#pragma once

class QWidget;

// Makes titlePanel the handle of its borderless window: a left press on it starts the window
// system's interactive move, as a press on a native title bar would. Where the platform cannot
// move windows itself, the window follows the pointer until the button is released.
// The helper is owned by titlePanel; other buttons and the panel's own signals are unaffected.
void enableWindowDrag(QWidget *titlePanel);
