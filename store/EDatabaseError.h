#pragma once

#include <QString>

#include <stdexcept>

// A failure of the database or of the data layer. what() is the German message, UTF-8.
class EDatabaseError : public std::runtime_error {
public:
    // RowChangedMeanwhile: the row to be written was changed or deleted by another program
    // since it was read.
    enum class Cause { Other, RowChangedMeanwhile };

    explicit EDatabaseError(const QString &message, Cause cause = Cause::Other);

    QString message() const { return QString::fromUtf8(what()); }
    Cause cause() const { return mCause; }

private:
    Cause mCause;
};
