#pragma once

#include <QString>

#include <stdexcept>

// A failure of the database or of the data layer. what() is the German message, UTF-8.
class EDatabaseError : public std::runtime_error {
public:
    explicit EDatabaseError(const QString &message);

    QString message() const { return QString::fromUtf8(what()); }
};
