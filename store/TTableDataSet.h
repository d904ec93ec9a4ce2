#pragma once

#include "store/TSqlDataSet.h"

// A table dataset: every row of one table, in the table's order.
class TTableDataSet : public TSqlDataSet {
    Q_OBJECT

public:
    TTableDataSet(const QString &name, const QString &tableName, TConnection *connection,
                  QObject *parent = nullptr);

protected:
    QString statement() const override;
    int keyColumn() const override { return 0; }

private:
    QString mTableName;
};
