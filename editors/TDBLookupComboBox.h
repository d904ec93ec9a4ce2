#pragma once

#include <QComboBox>

class TDataSet;
class TDataSetModel;

// A drop-down list bound to a key field of the current row of one dataset and listing the rows
// of another (the list dataset, in its filtered order) by one of their fields. It shows the list
// row whose key equals the bound field's value, or nothing.
//
// The list dataset's cursor follows the list: opening it moves the cursor to the bound row's
// entry (when the list holds it), moving the highlight moves the cursor along, and choosing a
// row writes its key into the bound field and leaves the cursor on it; closing the list without a
// choice puts the cursor back where opening had put it. Writing may throw the
// data layer's exceptions; they reach the general error box.
class TDBLookupComboBox : public QComboBox {
    Q_OBJECT

public:
    TDBLookupComboBox(TDataSetModel *dataSource, const QString &dataField,
                      TDataSetModel *listSource, const QString &keyField, const QString &listField,
                      QWidget *parent = nullptr);

    // The list row (0-based, filtered order) whose key equals value; -1 if none.
    int rowOfKey(const QVariant &value) const;
    // The bound field's value in the current row; empty when there is none.
    QVariant keyValue() const;

    void showPopup() override;
    void hidePopup() override;

signals:
    // The list closed: chosen tells whether a row was chosen from it. Raised after the choice
    // has been written, outside the popup's own event handling. A choice made with the keys or
    // the wheel on the closed box counts as a list opened and closed with a choice.
    void closedUp(bool chosen);

private:
    void showKey();
    void choose(int row);
    TDataSet &listDataSet() const;

    TDataSetModel *mDataSource;
    QString mDataField;
    TDataSetModel *mListSource;
    QString mKeyField;
    bool mPopupOpen = false;
    int mRowAtOpen = -1; // the list cursor once the list had opened
    bool mChosen = false;
};
