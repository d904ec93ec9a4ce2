#pragma once

class QWidget;

// Makes window, a top-level widget whose parent is the main window, a secondary window: a
// transient of the main window (kept above it and moved to its screen by the window system,
// with no taskbar entry of its own) and modal for the whole program, so every other window
// keeps its looks but refuses input and cannot be closed while it is open. Call once, before
// the first showing.
void makeSecondaryWindow(QWidget *window);

// Shows, raises and activates window.
void showSecondaryWindow(QWidget *window);
