#pragma once

#include <QVariant>
#include <QVariantMap>

// Writes the rows of a dataset in place of the dataset's own statements. Values are keyed by
// the table's column names, as the row holds them; key is the row's key as read. Each throws
// EDatabaseError when the write fails, and then nothing was written.
class TRowWriter {
public:
    virtual ~TRowWriter() = default;

    // Writes a new row and returns its key; values become what was written.
    virtual QVariant insertRow(QVariantMap &values) = 0;
    // Writes the columns in which changed differs from read.
    virtual void updateRow(const QVariant &key, const QVariantMap &read,
                           const QVariantMap &changed) = 0;
    virtual void deleteRow(const QVariant &key, const QVariantMap &read) = 0;
};
