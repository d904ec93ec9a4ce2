#include "views/TDBMemo.h"

#include "widgets/ErrorBox.h"
#include "store/TDataSet.h"
#include "store/TDataSetModel.h"

#include <QTextBlock>
#include <QTextLayout>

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

int TDBMemo::lineCount() const {
    int lines = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        lines +=
            block.layout() && block.layout()->lineCount() > 0 ? block.layout()->lineCount() : 1;
    if (toPlainText().isEmpty())
        return 0;
    // A line break at the very end opens no line of its own.
    if (lines > 1 && document()->lastBlock().text().isEmpty())
        --lines;
    return lines;
}

void TDBMemo::showCurrent() {
    const TDataSet *dataSet = mDataSource->DataSet();
    const TField *field = dataSet->FindField(mFieldName);
    const QString text = field && dataSet->Active() ? field->AsString() : QString();
    if (text == toPlainText())
        return;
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
