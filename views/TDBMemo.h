#pragma once

#include <QPlainTextEdit>

class TDataSetModel;

// A word-wrapped memo showing one field of the current row of a dataset. Editable, typing
// writes into that field of the row being edited.
class TDBMemo : public QPlainTextEdit {
    Q_OBJECT

public:
    TDBMemo(TDataSetModel *dataSource, const QString &fieldName, QWidget *parent = nullptr);

    // The width in pixels its lines wrap at: the viewport's less the document's margins.
    double wrapWidth() const;

private:
    void showCurrent();
    void writeBack();

    TDataSetModel *mDataSource;
    QString mFieldName;
    bool mShowing = false;
};
