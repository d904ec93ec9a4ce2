/*
 * Ties a text editor to one dataset field in both directions: model signals bring the field's text
 * in through showCurrent(), and typing goes out through writeBack(). mShowing keeps the first
 * direction from setting off the second.
 */
#include "views/TDBMemo.h"

#include "widgets/ErrorBox.h"
#include "store/TDataSet.h"
#include "store/TDataSetModel.h"

TDBMemo::TDBMemo(TDataSetModel *dataSource, const QString &fieldName, QWidget *parent)
    : QPlainTextEdit(parent), mDataSource(dataSource), mFieldName(fieldName) {
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(dataSource, &TDataSetModel::currentRowChanged, this, &TDBMemo::showCurrent);
    connect(dataSource, &QAbstractItemModel::modelReset, this, &TDBMemo::showCurrent);
    connect(dataSource, &QAbstractItemModel::dataChanged, this, &TDBMemo::showCurrent);
    connect(this, &QPlainTextEdit::textChanged, this, guarded([this] { writeBack(); }));
    showCurrent();
}

double TDBMemo::wrapWidth() const {
    return viewport()->width() - 2 * document()->documentMargin();
}

void TDBMemo::showCurrent() {
    const TDataSet *dataSet = mDataSource->DataSet();
    const TField *field = dataSet->FindField(mFieldName);
    const QString text = field && dataSet->Active() ? field->AsString() : QString();
    // Setting equal text would still reset cursor and undo history, for instance when typing comes
    // back as dataChanged.
    if (text == toPlainText())
        return;
    // setPlainText() emits textChanged at once; without the flag, merely showing a row would put
    // it into editing.
    mShowing = true;
    setPlainText(text);
    mShowing = false;
}

void TDBMemo::writeBack() {
    TDataSet *dataSet = mDataSource->DataSet();
    if (mShowing || isReadOnly() || !dataSet->Active())
        return;
    if (dataSet->state() == TDataSet::State::Browse)
        dataSet->Edit();
    dataSet->FieldByName(mFieldName)->setAsString(toPlainText());
}
