#pragma once

#include <QLineEdit>

class TDataSetModel;

// A one-line edit bound to one field of the current row of a dataset. It shows the field's text
// and, unless read-only, writes every change into that field, putting a browsed row into edit
// state first. Text fields take at most their size in characters. Writing may throw the data
// layer's exceptions; they reach the general error box.
class TDBEdit : public QLineEdit {
    Q_OBJECT

public:
    TDBEdit(TDataSetModel *dataSource, const QString &fieldName, QWidget *parent = nullptr);

private:
    void showCurrent();
    void writeBack();

    TDataSetModel *mDataSource;
    QString mFieldName;
};
