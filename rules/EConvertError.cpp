/*
 * Builds the number-conversion errors with the rejected text quoted in a German message, held as
 * UTF-8 because message() decodes what() that way.
 */
#include "rules/EConvertError.h"

using namespace Qt::StringLiterals;

EConvertError::EConvertError(const QString &message) : std::runtime_error(message.toStdString()) {}

EConvertError EConvertError::gleitkomma(const QString &text) {
    return EConvertError(u"'%1' ist kein gültiger Gleitkommawert"_s.arg(text));
}

EConvertError EConvertError::integer(const QString &text) {
    return EConvertError(u"'%1' ist kein gültiger Integerwert"_s.arg(text));
}
