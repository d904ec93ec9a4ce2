/*
 * Sets a label's text and shows it only when there is some.
 */
#include "widgets/StatusText.h"

#include <QLabel>

void showStatusText(QLabel &label, const QString &text) {
    label.setText(text);
    label.setVisible(!text.isEmpty());
}
