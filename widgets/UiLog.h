#pragma once

#include <QLoggingCategory>

// "stundix.ui": what the windows tell the user in message boxes. Debug lines are off unless
// QT_LOGGING_RULES turns them on.
Q_DECLARE_LOGGING_CATEGORY(lcUi)
