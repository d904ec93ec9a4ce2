/*
 * Turns the variant a dataset holds for a field into text, numbers and truth values, and back.
 * Reads fetch the value from the dataset and convert it on the way out; setValue converts first,
 * so a text that is no whole number throws before an integer column is touched. textOf,
 * displayTextOf and converted work only on the value passed in and the field's definition.
 */
#include "store/TField.h"

#include "rules/EConvertError.h"
#include "rules/TimeArithmetic.h"
#include "store/TDataSet.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QString floatText(double value) {
    // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 reads "0,3"; from 1e15 on the
    // text takes exponent form.
    return QString::number(value, 'g', 15).replace(u'.', u',');
}

int integerFromText(const QString &text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError::integer(text);
    return value;
}

} // namespace

TField::TField(TDataSet *dataSet, int index, TFieldDef def)
    : mDataSet(dataSet), mIndex(index), mDef(std::move(def)) {}

QVariant TField::Value() const {
    return mDataSet->currentValue(this);
}

bool TField::IsNull() const {
    return Value().isNull();
}

QString TField::AsString() const {
    return textOf(Value());
}

int TField::AsInteger() const {
    const QVariant value = Value();
    // An empty text field reads as the empty text, which is no whole number.
    if (isText())
        return integerFromText(value.toString());
    // Tested after the text case: a null number reads as 0, while a null text has already thrown
    // as an empty one.
    if (value.isNull())
        return 0;
    switch (mDef.type) {
    case TFieldType::DateTime:
    case TFieldType::Float:
        // Halves round away from zero, 2.5 to 3 and -2.5 to -3; the cast alone would drop the
        // fraction.
        return static_cast<int>(std::lround(value.toDouble()));
    default:
        return value.toInt();
    }
}

double TField::AsFloat() const {
    const QVariant value = Value();
    if (isText())
        return AufschlagWert(value.toString());
    return value.isNull() ? 0 : value.toDouble();
}

bool TField::AsBoolean() const {
    const QVariant value = Value();
    if (isText())
        return value.toString().compare(u"True"_s, Qt::CaseInsensitive) == 0;
    return value.toBool();
}

QString TField::DisplayText() const {
    return displayTextOf(Value());
}

void TField::setValue(const QVariant &value) {
    mDataSet->setCurrentValue(this, converted(value));
}

QString TField::textOf(const QVariant &value) const {
    if (value.isNull())
        return QString();
    switch (mDef.type) {
    case TFieldType::DateTime: {
        const double datum = value.toDouble();
        const QDateTime moment = dateTimeFromValue(datum);
        // Midnight leaves the date alone, even when the whole part is 0, because this test comes
        // first. Otherwise 0.5 shows only a time and 45000.5 shows both.
        if (moment.time() == QTime(0, 0))
            return moment.date().toString(u"dd.MM.yyyy"_s);
        if (std::trunc(datum) == 0)
            return moment.time().toString(u"HH:mm:ss"_s);
        return moment.toString(u"dd.MM.yyyy HH:mm:ss"_s);
    }
    case TFieldType::Float:
        return floatText(value.toDouble());
    case TFieldType::Boolean:
        return value.toBool() ? u"True"_s : u"False"_s;
    default:
        return value.toString();
    }
}

QString TField::displayTextOf(const QVariant &value) const {
    if (mDef.type == TFieldType::DateTime && !mDef.displayFormat.isEmpty() && !value.isNull())
        return dateTimeFromValue(value.toDouble()).toString(mDef.displayFormat);
    if (mDef.type == TFieldType::String && mDef.displayText && !value.isNull())
        return mDef.displayText(value.toString());
    return textOf(value);
}

QVariant TField::converted(const QVariant &value) const {
    // Null stays null for every type, so clearing a number does not store 0. A variant holding an
    // empty QString is not null: on an Integer field it reaches integerFromText and throws.
    if (value.isNull())
        return QVariant();
    const bool fromText = value.typeId() == QMetaType::QString;
    switch (mDef.type) {
    case TFieldType::AutoInc:
    case TFieldType::Integer:
        return fromText ? integerFromText(value.toString()) : value.toInt();
    case TFieldType::DateTime:
    case TFieldType::Float:
        return fromText ? AufschlagWert(value.toString()) : value.toDouble();
    case TFieldType::Boolean:
        return fromText ? value.toString().compare(u"True"_s, Qt::CaseInsensitive) == 0
                        : value.toBool();
    case TFieldType::String:
        // The column holds at most Size characters; longer text is cut, as the table does.
        return mDef.size > 0 ? value.toString().left(mDef.size) : value.toString();
    case TFieldType::Memo:
        return value.toString();
    }
    return value;
}
