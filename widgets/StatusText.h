#pragma once

class QLabel;
class QString;

// Shows text in a status label: a screen reader reads what is seen (the label's text is its
// accessible name), and an empty status hides the label, so nothing is announced where nothing
// is visible.
void showStatusText(QLabel &label, const QString &text);
