/*
 * Defines the data layer's three logging categories, enabled by default from info level up.
 */
#include "store/StoreLog.h"

Q_LOGGING_CATEGORY(lcStore, "stundix.store", QtInfoMsg)
Q_LOGGING_CATEGORY(lcBackup, "stundix.backup", QtInfoMsg)
Q_LOGGING_CATEGORY(lcExchange, "stundix.exchange", QtInfoMsg)
