/*
 * Builds the exception from its message, as UTF-8, and its cause.
 */
#include "store/EDatabaseError.h"

EDatabaseError::EDatabaseError(const QString &message, Cause cause)
    : std::runtime_error(message.toStdString()), mCause(cause) {}
