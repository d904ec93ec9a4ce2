/*
 * Defines the category with info as its lowest level enabled by default.
 */
#include "widgets/UiLog.h"

Q_LOGGING_CATEGORY(lcUi, "stundix.ui", QtInfoMsg)
