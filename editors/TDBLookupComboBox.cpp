#include "editors/TDBLookupComboBox.h"

#include "store/TDataSet.h"
#include "store/TDataSetModel.h"
#include "views/ChooserAccessible.h"
#include "widgets/ErrorBox.h"

#include <QAbstractItemView>
#include <QScreen>
#include <QSignalBlocker>
#include <QSortFilterProxyModel>
#include <QTimer>

#include <algorithm>
#include <utility>

namespace {

constexpr int maxPopupWidth = 320; // pixels

// The list dataset as the box shows it: its rows in their order, only the listed field. The
// other fields (keys, surcharges, flags) would otherwise reach assistive technology as items.
class ListedField : public QSortFilterProxyModel {
public:
    ListedField(QAbstractItemModel *source, int column, QObject *parent)
        : QSortFilterProxyModel(parent), mColumn(column) {
        setSourceModel(source);
    }

protected:
    bool filterAcceptsColumn(int column, const QModelIndex &) const override {
        return column == mColumn;
    }

private:
    int mColumn;
};

} // namespace

TDBLookupComboBox::TDBLookupComboBox(TDataSetModel *dataSource, const QString &dataField,
                                     TDataSetModel *listSource, const QString &keyField,
                                     const QString &listField, QWidget *parent)
    : QComboBox(parent), mDataSource(dataSource), mDataField(dataField), mListSource(listSource),
      mKeyField(keyField) {
    installChooserAccessibleFactory();
    // Rows map one to one (nothing is sorted or filtered out), so a row of the box is the
    // list dataset's view row.
    setModel(new ListedField(listSource, listSource->columnOf(listField), this));
    setModelColumn(0);
    // A long name is cut at its end, where the popup's width ends (showPopup).
    view()->setTextElideMode(Qt::ElideRight);

    // Connected after the box's own model connections, so the shown row is set last.
    for (TDataSetModel *source : {dataSource, listSource}) {
        connect(source, &QAbstractItemModel::modelReset, this, &TDBLookupComboBox::showKey);
        connect(source, &QAbstractItemModel::rowsInserted, this, &TDBLookupComboBox::showKey);
        connect(source, &QAbstractItemModel::rowsRemoved, this, &TDBLookupComboBox::showKey);
        connect(source, &QAbstractItemModel::dataChanged, this, &TDBLookupComboBox::showKey);
    }
    connect(dataSource, &TDataSetModel::currentRowChanged, this, &TDBLookupComboBox::showKey);

    connect(this, &QComboBox::highlighted, this, guarded([this](int row) {
                if (mPopupOpen && row >= 0 && row < listDataSet().RecordCount())
                    listDataSet().setRecNo(row + 1);
            }));
    connect(this, &QComboBox::activated, this, guarded([this](int row) {
                choose(row);
                if (mPopupOpen) {
                    mChosen = true;
                } else {
                    emit closedUp(true);
                }
            }));
    showKey();
}

TDataSet &TDBLookupComboBox::listDataSet() const {
    return *mListSource->DataSet();
}

QVariant TDBLookupComboBox::keyValue() const {
    const TDataSet *dataSet = mDataSource->DataSet();
    const TField *field = dataSet->FindField(mDataField);
    if (!field || !dataSet->Active() || dataSet->currentRow() < 0)
        return {};
    return field->Value();
}

int TDBLookupComboBox::rowOfKey(const QVariant &value) const {
    const TDataSet &list = listDataSet();
    const TField *key = list.FindField(mKeyField);
    if (!key || value.isNull() || !list.Active())
        return -1;
    for (int row = 0; row < list.RecordCount(); ++row) {
        const QVariant candidate = list.valueAt(row, key);
        if (!candidate.isNull() && candidate.toLongLong() == value.toLongLong())
            return row;
    }
    return -1;
}

void TDBLookupComboBox::showPopup() {
    showKey();
    if (const int row = rowOfKey(keyValue()); row >= 0) {
        try {
            listDataSet().setRecNo(row + 1);
        } catch (...) {
            showErrorBox(std::current_exception());
            return;
        }
    }
    mRowAtOpen = listDataSet().currentRow();
    mChosen = false;
    mPopupOpen = true;
    QComboBox::showPopup();
    // A very long name would stretch the list past the screen's edge: it is cut with "…" at a
    // width that stays on the screen.
    QWidget *popup = view()->window();
    const QRect screenArea = screen()->availableGeometry();
    QRect placed = popup->geometry();
    placed.setWidth(
        std::min({placed.width(), std::max(width(), maxPopupWidth), screenArea.width()}));
    placed.moveLeft(
        std::clamp(placed.left(), screenArea.left(), screenArea.right() - placed.width() + 1));
    popup->setGeometry(placed);
}

void TDBLookupComboBox::hidePopup() {
    QComboBox::hidePopup();
    if (!mPopupOpen)
        return;
    // The box reports the chosen row only after hiding its list; the close-up waits for it.
    QTimer::singleShot(0, this, guarded([this] {
                           mPopupOpen = false;
                           const bool chosen = std::exchange(mChosen, false);
                           // Without a choice the highlight's moves are undone.
                           if (!chosen && mRowAtOpen >= 0 &&
                               mRowAtOpen < listDataSet().RecordCount())
                               listDataSet().setRecNo(mRowAtOpen + 1);
                           showKey();
                           emit closedUp(chosen);
                       }));
}

void TDBLookupComboBox::choose(int row) {
    TDataSet &list = listDataSet();
    TDataSet &data = *mDataSource->DataSet();
    if (row < 0 || row >= list.RecordCount())
        return;
    const QVariant key = list.valueAt(row, list.FieldByName(mKeyField));
    list.setRecNo(row + 1);
    if (data.state() == TDataSet::State::Browse)
        data.Edit();
    data.FieldByName(mDataField)->setValue(key);
}

void TDBLookupComboBox::showKey() {
    if (mPopupOpen)
        return;
    const int row = rowOfKey(keyValue());
    if (row == currentIndex())
        return;
    const QSignalBlocker quiet(this);
    setCurrentIndex(row);
}
