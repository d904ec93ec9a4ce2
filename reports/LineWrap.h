#pragma once

#include <QStringList>

class QFont;
class QPaintDevice;

// Text wrapped into lines width wide (in pixels of device, or of the screen without one) in
// font, as a word-wrapped memo and the landscape report show it: at word boundaries, within a
// word wider than a line. Every line break starts a line; a line break at the very end opens
// none, and empty text has no line. No width (0 or less) wraps at line breaks only.

// The lines' texts, without the blanks at their ends.
QStringList wrappedLines(const QString &text, const QFont &font, double width,
                         const QPaintDevice *device = nullptr);
// How many lines that is.
int lineCount(const QString &text, const QFont &font, double width,
              const QPaintDevice *device = nullptr);
