#pragma once

#include <QString>

#include <stdexcept>

// A text that does not read as the number it should be. what() is the German message, UTF-8.
class EConvertError : public std::runtime_error {
public:
    explicit EConvertError(const QString &message);

    QString message() const { return QString::fromUtf8(what()); }

    static EConvertError gleitkomma(const QString &text);
    static EConvertError integer(const QString &text);
};
