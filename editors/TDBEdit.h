#pragma once

#include <QLineEdit>

#include <optional>

class TDataSetModel;

// A one-line edit bound to one field of the current row of a dataset. It shows the field's text
// (as the field displays it) and, unless read-only, writes every change into that field,
// putting a browsed row into edit state first; what is typed stays shown as typed. Text fields
// take at most their size in characters unless setMaxLength says otherwise. Writing may throw
// the data layer's exceptions; they reach the general error box.
class TDBEdit : public QLineEdit {
    Q_OBJECT

public:
    TDBEdit(TDataSetModel *dataSource, const QString &fieldName, QWidget *parent = nullptr);

private:
    void showCurrent();
    void showOtherRow();
    void writeBack();

    TDataSetModel *mDataSource;
    QString mFieldName;
    // What the field made of the typed text (cut to its size): while it holds that, the edit
    // keeps showing the text as typed. Dropped when the edit shows another row.
    std::optional<QString> mTypedAs;
};
