#pragma once

#include "store/TSqlDataSet.h"

#include <QMap>
#include <QStringList>

// A query dataset: its statement is a list of lines joined by line breaks. Parameter names
// appear in the statement as plain names without a marker (for example "datum>=start"); their
// values are always bound, never written into the text.
class TQueryDataSet : public TSqlDataSet {
    Q_OBJECT

public:
    using TSqlDataSet::TSqlDataSet;

    QStringList SQL;

    void setParameter(const QString &name, const QVariant &value);
    void clearParameters() { mParameters.clear(); }

    // The statement as sent to the database, parameter names turned into ":name" markers.
    QString preparedStatement() const;

protected:
    QString statement() const override { return preparedStatement(); }
    QVariantMap parameters() const override;

private:
    QString markParameters(QStringList *used) const;

    QMap<QString, QVariant> mParameters; // keys in lower case
};
