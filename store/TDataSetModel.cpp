/*
 * Presents a dataset to Qt's views and carries their edits back into it. The constructor turns the
 * dataset's change signals into the model's own, so the views follow changes made elsewhere. Reads
 * go from data through cellData to valueAt with an explicit row, which leaves the current row
 * alone. Writes go through setData, which first moves the dataset to the edited row and then
 * assigns the field. Nothing here posts the edit; that is left to whoever drives the dataset.
 */
#include "store/TDataSetModel.h"

#include "store/TDataSet.h"

#include <exception>

TDataSetModel::TDataSetModel(TDataSet *dataSet, QObject *parent)
    : QAbstractTableModel(parent), mDataSet(dataSet) {
    // The dataset reports changes once they are done; the views re-read what they show.
    connect(dataSet, &TDataSet::rowsReset, this, [this] {
        beginResetModel();
        endResetModel();
    });
    connect(dataSet, &TDataSet::rowInserted, this, [this](int row) {
        beginInsertRows({}, row, row);
        endInsertRows();
    });
    connect(dataSet, &TDataSet::rowRemoved, this, [this](int row) {
        beginRemoveRows({}, row, row);
        endRemoveRows();
    });
    // The signal names only a row, so the whole row is announced, from column 0 to the last.
    connect(dataSet, &TDataSet::rowChanged, this,
            [this](int row) { emit dataChanged(index(row, 0), index(row, columnCount() - 1)); });
    connect(dataSet, &TDataSet::currentRowChanged, this, &TDataSetModel::currentRowChanged);
}

// The column is a position in Fields(). Anything outside, including the -1 of an invalid index,
// gives nullptr, so callers need just one test.
TField *TDataSetModel::fieldAt(int column) const {
    const auto &fields = mDataSet->Fields();
    return column >= 0 && column < int(fields.size()) ? fields[size_t(column)].get() : nullptr;
}

// The reverse of fieldAt; it relies on a field's index() being its position in Fields().
int TDataSetModel::columnOf(const QString &fieldName) const {
    const TField *field = mDataSet->FindField(fieldName);
    return field ? field->index() : -1;
}

// Views ask while they paint, where an error cannot be shown; rows that cannot be read show
// empty, and the next operation on the dataset reports the failure.
int TDataSetModel::rowCount(const QModelIndex &parent) const {
    try {
        return parent.isValid() ? 0 : mDataSet->RecordCount();
    } catch (const std::exception &) {
        return 0;
    }
}

int TDataSetModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : int(mDataSet->Fields().size());
}

QVariant TDataSetModel::data(const QModelIndex &index, int role) const {
    try {
        return cellData(index, role);
    } catch (const std::exception &) {
        return {};
    }
}

QVariant TDataSetModel::cellData(const QModelIndex &index, int role) const {
    const TField *field = fieldAt(index.column());
    if (!field || !index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        // A Boolean shows no text because CheckStateRole draws it as a check box.
        if (field->DataType() == TFieldType::Boolean)
            return {};
        return field->displayTextOf(mDataSet->valueAt(index.row(), field));
    case Qt::EditRole:
        return mDataSet->valueAt(index.row(), field);
    case Qt::CheckStateRole:
        // An empty variant, unlike Qt::Unchecked, keeps views from drawing a check box in the
        // other columns.
        if (field->DataType() != TFieldType::Boolean)
            return {};
        return mDataSet->valueAt(index.row(), field).toBool() ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(field->Alignment() | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    const TField *field = fieldAt(section);
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || !field)
        return QAbstractTableModel::headerData(section, orientation, role);
    return field->FieldName();
}

Qt::ItemFlags TDataSetModel::flags(const QModelIndex &index) const {
    const TField *field = fieldAt(index.column());
    if (!field || !index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // A Boolean is toggled in place and gets no editor, hence checkable instead of editable.
    if (field->isStored() && !field->ReadOnly())
        flags |=
            field->DataType() == TFieldType::Boolean ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable;
    return flags;
}

bool TDataSetModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    TField *field = fieldAt(index.column());
    if (!field || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    if (role == Qt::CheckStateRole)
        role = Qt::EditRole;
    if (role != Qt::EditRole)
        return false;
    // The field writes to the current row, so the dataset must stand on the edited one before
    // Edit(). Record numbers start at 1: row 4 is record 5.
    if (mDataSet->currentRow() != index.row())
        mDataSet->setRecNo(index.row() + 1);
    mDataSet->Edit();
    // A check box delivers its state as an int, where Qt::Checked is 2; plain conversion would
    // also take the partial state, 1, for true.
    if (field->DataType() == TFieldType::Boolean && value.typeId() == QMetaType::Int)
        field->setAsBoolean(value.toInt() == Qt::Checked);
    else
        field->setValue(value);
    return true;
}
