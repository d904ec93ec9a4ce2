#pragma once

#include <QAbstractTableModel>

class TDataSet;
class TField;

// The rows of a dataset as a table model, one column per declared field, without copying
// data: views read the dataset's rows directly. The dataset's current row is reported by
// currentRowChanged; editing writes into the dataset's current row (putting it into edit
// state) and may throw the data layer's exceptions.
class TDataSetModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TDataSetModel(TDataSet *dataSet, QObject *parent = nullptr);

    TDataSet *DataSet() const { return mDataSet; }
    TField *fieldAt(int column) const;
    int columnOf(const QString &fieldName) const; // -1 when the dataset has no such field

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    void currentRowChanged(int row);

private:
    QVariant cellData(const QModelIndex &index, int role) const;

    TDataSet *mDataSet;
};
