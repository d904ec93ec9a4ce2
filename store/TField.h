#pragma once

#include <QString>
#include <QVariant>

class TDataSet;

enum class TFieldType { AutoInc, Integer, DateTime, Float, String, Memo, Boolean };
enum class TFieldKind { Data, Calculated, Lookup };

// How a field is declared on a dataset. Size is the text size of String fields.
struct TFieldDef {
    QString name;
    TFieldType type = TFieldType::String;
    int size = 0;
    TFieldKind kind = TFieldKind::Data;
    Qt::Alignment alignment = Qt::AlignLeft;
    QString displayFormat; // QDateTime format for date-time fields, e.g. "dd.MM.yyyy"
    // How a String field's text is shown (a surcharge as "25,00"); null: as it is.
    QString (*displayText)(const QString &stored) = nullptr;

    // Lookup fields: the row of lookupDataSet whose lookupKeyField equals keyField of this row.
    QString keyField;
    TDataSet *lookupDataSet = nullptr;
    QString lookupKeyField;
    QString lookupResultField;
    // Shown when keyField holds a key that no row of lookupDataSet has (a deleted row);
    // empty: such a field is empty. NULL and 0 are no key: the field is empty.
    QString lookupMissingText;
};

// One declared field of a dataset. Reads and writes go to the dataset's current row (or to the
// row whose calculated fields are being filled). Conversions use the comma; a text that is no
// number throws EConvertError, a write outside edit or insert state throws EDatabaseError.
class TField {
public:
    TField(TDataSet *dataSet, int index, TFieldDef def);

    const QString &FieldName() const { return mDef.name; }
    TFieldType DataType() const { return mDef.type; }
    TFieldKind FieldKind() const { return mDef.kind; }
    int Size() const { return mDef.size; }
    Qt::Alignment Alignment() const { return mDef.alignment; }
    const TFieldDef &def() const { return mDef; }
    int index() const { return mIndex; }
    bool isStored() const { return mDef.kind == TFieldKind::Data; }
    bool isText() const { return mDef.type == TFieldType::String || mDef.type == TFieldType::Memo; }
    bool ReadOnly() const { return mDef.type == TFieldType::AutoInc; }

    QVariant Value() const;
    bool IsNull() const;
    QString AsString() const;
    int AsInteger() const;
    double AsDateTime() const { return AsFloat(); }
    double AsFloat() const;
    bool AsBoolean() const;
    QString DisplayText() const;

    void setValue(const QVariant &value);
    void setAsString(const QString &value) { setValue(value); }
    void setAsInteger(int value) { setValue(value); }
    void setAsDateTime(double value) { setValue(value); }
    void setAsFloat(double value) { setValue(value); }
    void setAsBoolean(bool value) { setValue(value); }

    // The same conversions on a value of this field's type, for rows other than the current.
    QString textOf(const QVariant &value) const;
    QString displayTextOf(const QVariant &value) const;
    QVariant converted(const QVariant &value) const;

private:
    TDataSet *mDataSet;
    int mIndex;
    TFieldDef mDef;
};
