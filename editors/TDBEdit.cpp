/*
 * Keeps a line edit and one dataset field in step, in both directions. Model signals refresh the
 * text, through showOtherRow() where the row may be another one, and typing goes into the field
 * through writeBack(). Such a write may come back as a data change, so mTypedAs holds what the
 * field made of the text, and showCurrent() leaves the edit alone while the field still has that
 * value.
 */
#include "editors/TDBEdit.h"

#include "store/TDataSet.h"
#include "store/TDataSetModel.h"
#include "widgets/ErrorBox.h"

TDBEdit::TDBEdit(TDataSetModel *dataSource, const QString &fieldName, QWidget *parent)
    : QLineEdit(parent), mDataSource(dataSource), mFieldName(fieldName) {
    if (const TField *field = dataSource->DataSet()->FindField(fieldName);
        field && field->DataType() == TFieldType::String && field->Size() > 0)
        setMaxLength(field->Size());
    connect(dataSource, &TDataSetModel::currentRowChanged, this, &TDBEdit::showOtherRow);
    connect(dataSource, &QAbstractItemModel::modelReset, this, &TDBEdit::showOtherRow);
    connect(dataSource, &QAbstractItemModel::dataChanged, this, &TDBEdit::showCurrent);
    connect(dataSource, &QAbstractItemModel::rowsInserted, this, &TDBEdit::showOtherRow);
    connect(dataSource, &QAbstractItemModel::rowsRemoved, this, &TDBEdit::showOtherRow);
    // textEdited only: a text set by the program is never written back.
    connect(this, &QLineEdit::textEdited, this, guarded([this] { writeBack(); }));
    showCurrent();
}

void TDBEdit::showOtherRow() {
    // Another row may hold the same value; without this the text typed for the old row would stay.
    mTypedAs.reset();
    showCurrent();
}

void TDBEdit::showCurrent() {
    const TDataSet *dataSet = mDataSource->DataSet();
    const TField *field = dataSet->FindField(mFieldName);
    QString text;
    if (field && dataSet->Active()) {
        if (mTypedAs && field->AsString() == *mTypedAs)
            return;
        text =
            field->isText() && !field->def().displayText ? field->AsString() : field->DisplayText();
    }
    mTypedAs.reset();
    // setText moves the cursor to the end and clears the undo history, so an equal text is not set
    // again.
    if (text != this->text())
        setText(text);
}

void TDBEdit::writeBack() {
    TDataSet *dataSet = mDataSource->DataSet();
    if (isReadOnly() || !dataSet->Active())
        return;
    if (dataSet->state() == TDataSet::State::Browse)
        dataSet->Edit();
    TField *field = dataSet->FieldByName(mFieldName);
    // Set before the write, because the change may be signalled during it. With a field size of 6,
    // typing 12345678 stores 123456 while the edit keeps all eight digits.
    mTypedAs = field->converted(text()).toString();
    field->setAsString(text());
}
