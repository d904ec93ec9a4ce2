#pragma once

#include <QLoggingCategory>

// The logging categories of the data layer. Debug lines are off unless QT_LOGGING_RULES turns
// them on ("stundix.*.debug=true"); entry remarks are never logged, only ids and counts.
Q_DECLARE_LOGGING_CATEGORY(lcStore)    // "stundix.store": the file, its layout and upgrades
Q_DECLARE_LOGGING_CATEGORY(lcBackup)   // "stundix.backup": the daily copy
Q_DECLARE_LOGGING_CATEGORY(lcExchange) // "stundix.exchange": import and export
