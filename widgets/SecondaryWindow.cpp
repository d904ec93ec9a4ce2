/*
 * Sets a secondary window's program-wide modality before its first showing, then brings it
 * forward.
 */
#include "widgets/SecondaryWindow.h"

#include <QWidget>

void makeSecondaryWindow(QWidget *window) {
    window->setWindowModality(Qt::ApplicationModal);
}

void showSecondaryWindow(QWidget *window) {
    window->show();
    window->raise();
    window->activateWindow();
}
