#include "store/TSqlDataSet.h"

#include "store/EDatabaseError.h"
#include "store/TConnection.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>

#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace {

QString quoted(const QString &identifier) {
    return u'"' + QString(identifier).replace(u'"', u"\"\""_s) + u'"';
}

sqlite3_stmt *statementHandle(const QSqlQuery &query) {
    const QVariant v = query.result()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3_stmt*") != 0)
        return nullptr;
    return *static_cast<sqlite3_stmt *const *>(v.constData());
}

QString fromUtf8(const char *text) {
    return text ? QString::fromUtf8(text) : QString();
}

QString typeName(const TFieldDef &def) {
    switch (def.type) {
    case TFieldType::AutoInc:
        return u"AutoInc"_s;
    case TFieldType::Integer:
        return u"Integer"_s;
    case TFieldType::DateTime:
        return u"DateTime"_s;
    case TFieldType::Float:
        return u"Float"_s;
    case TFieldType::String:
        return u"String(%1)"_s.arg(def.size);
    case TFieldType::Memo:
        return u"Memo"_s;
    case TFieldType::Boolean:
        return u"Boolean"_s;
    }
    return QString();
}

// Which declared column types a field accepts. A declared text size must match exactly.
void checkColumnType(const QString &dataSet, const TFieldDef &def, const QString &declared) {
    if (declared.isEmpty())
        return; // an expression: the statement is the program's own
    static const QRegularExpression form(uR"(^\s*([A-Za-z ]+?)\s*(?:\(\s*(\d+)\s*\))?\s*$)"_s);
    const QRegularExpressionMatch match = form.match(declared);
    const QString base = match.captured(1).toUpper();
    const bool hasSize = match.hasCaptured(2);
    const int size = match.captured(2).toInt();

    auto oneOf = [&base](std::initializer_list<const char16_t *> names) {
        for (const char16_t *name : names)
            if (base == QStringView(name))
                return true;
        return false;
    };
    bool typeOk = false;
    switch (def.type) {
    case TFieldType::AutoInc:
    case TFieldType::Integer:
        typeOk = oneOf({u"INTEGER", u"INT", u"LONG", u"BIGINT", u"SMALLINT", u"COUNTER"});
        break;
    case TFieldType::DateTime:
        typeOk = oneOf({u"DOUBLE", u"DATETIME", u"REAL", u"FLOAT", u"DATE"});
        break;
    case TFieldType::Float:
        typeOk = oneOf({u"DOUBLE", u"REAL", u"FLOAT", u"NUMERIC", u"DECIMAL", u"CURRENCY"});
        break;
    case TFieldType::String:
        typeOk = oneOf({u"VARCHAR", u"NVARCHAR", u"CHAR", u"TEXT"}) && hasSize;
        if (typeOk && size != def.size)
            throw EDatabaseError(
                u"%1: Größe für Feld '%2' stimmt nicht überein. Erwartet: %3, tatsächlich: %4"_s
                    .arg(dataSet, def.name)
                    .arg(def.size)
                    .arg(size));
        break;
    case TFieldType::Memo:
        typeOk = oneOf({u"TEXT", u"LONGTEXT", u"CLOB"}) && !hasSize;
        break;
    case TFieldType::Boolean:
        typeOk = oneOf({u"BOOLEAN", u"BIT", u"YESNO", u"LOGICAL"});
        break;
    }
    if (!match.hasMatch() || !typeOk)
        throw EDatabaseError(
            u"%1: Typ für Feld '%2' stimmt nicht überein. Erwartet: %3, tatsächlich: %4"_s.arg(
                dataSet, def.name, typeName(def), declared));
}

QVariant fieldValue(const QVariant &raw, TFieldType type) {
    if (raw.isNull())
        return QVariant();
    switch (type) {
    case TFieldType::AutoInc:
    case TFieldType::Integer:
        return raw.toInt();
    case TFieldType::DateTime:
    case TFieldType::Float:
        return raw.toDouble();
    case TFieldType::Boolean:
        return raw.toBool();
    case TFieldType::String:
    case TFieldType::Memo:
        return raw.toString();
    }
    return raw;
}

} // namespace

TSqlDataSet::TSqlDataSet(const QString &name, TConnection *connection, QObject *parent)
    : TDataSet(name, parent), mConnection(connection) {}

std::vector<TDataSet::Record> TSqlDataSet::fetchRecords() {
    const QString prefix = name() + u": "_s;
    if (!mConnection->Connected())
        throw EDatabaseError(prefix + u"Die Verbindung zur Datenbank ist nicht geöffnet."_s);
    QSqlQuery query(mConnection->database());
    query.setForwardOnly(true);
    if (!query.prepare(statement()))
        throw EDatabaseError(prefix + TConnection::errorText(query.lastError()));
    bindParameters(query);
    if (!query.exec())
        throw EDatabaseError(prefix + TConnection::errorText(query.lastError()));

    sqlite3_stmt *stmt = statementHandle(query);
    const QSqlRecord result = query.record();
    const auto &fields = Fields();
    std::vector<int> columns(fields.size(), -1);
    std::vector<QString> columnOf(fields.size());
    QString table;
    for (const auto &field : fields) {
        if (!field->isStored())
            continue;
        const int column = result.indexOf(field->FieldName());
        if (column < 0)
            throw EDatabaseError(prefix + u"Feld '%1' nicht gefunden"_s.arg(field->FieldName()));
        checkColumnType(name(), field->def(), fromUtf8(sqlite3_column_decltype(stmt, column)));
        columns[size_t(field->index())] = column;
        const QString origin = fromUtf8(sqlite3_column_table_name(stmt, column));
        if (!origin.isEmpty() && (table.isEmpty() || origin == table)) {
            table = origin;
            columnOf[size_t(field->index())] = fromUtf8(sqlite3_column_origin_name(stmt, column));
        }
    }

    // The key by which rows are written back: given, or the table's integer primary key.
    int key = keyColumn();
    QString keyName = key >= 0 ? u"rowid"_s : QString();
    for (int c = 0; key < 0 && !table.isEmpty() && c < result.count(); ++c) {
        const QString column = fromUtf8(sqlite3_column_origin_name(stmt, c));
        if (fromUtf8(sqlite3_column_table_name(stmt, c)) != table || column.isEmpty())
            continue;
        const char *type = nullptr;
        int primaryKey = 0;
        if (sqlite3_table_column_metadata(mConnection->handle(), nullptr, table.toUtf8(),
                                          column.toUtf8(), &type, nullptr, nullptr, &primaryKey,
                                          nullptr) == SQLITE_OK &&
            primaryKey && qstricmp(type, "INTEGER") == 0) {
            key = c;
            keyName = column;
        }
    }

    std::vector<Record> records;
    while (query.next()) {
        Record record;
        record.values.resize(qsizetype(fields.size()));
        for (size_t i = 0; i < fields.size(); ++i)
            if (columns[i] >= 0)
                record.values[qsizetype(i)] =
                    fieldValue(query.value(columns[i]), fields[i]->DataType());
        if (key >= 0)
            record.key = query.value(key);
        records.push_back(std::move(record));
    }
    if (query.lastError().isValid())
        throw EDatabaseError(prefix + TConnection::errorText(query.lastError()));

    mTable = key >= 0 ? table : QString();
    mKeyName = keyName;
    mColumnOf = std::move(columnOf);
    return records;
}

void TSqlDataSet::insertRecord(Record &record) {
    checkWritable();
    QStringList columns, markers;
    QVariantList values;
    const TField *autoInc = nullptr;
    for (const auto &field : Fields()) {
        const QString &column = mColumnOf[size_t(field->index())];
        if (field->DataType() == TFieldType::AutoInc)
            autoInc = field.get();
        if (column.isEmpty() || field->DataType() == TFieldType::AutoInc)
            continue;
        columns << quoted(column);
        markers << u"?"_s;
        values << record.values[field->index()];
    }
    const QString sql = columns.isEmpty()
                            ? u"INSERT INTO %1 DEFAULT VALUES"_s.arg(quoted(mTable))
                            : u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(
                                  quoted(mTable), columns.join(u", "_s), markers.join(u", "_s));
    const QSqlQuery query = execWrite(sql, values);
    record.key = query.lastInsertId();
    if (autoInc)
        record.values[autoInc->index()] = record.key.toInt();
}

void TSqlDataSet::updateRecord(const Record &original, const Record &changed) {
    checkWritable();
    QStringList assignments;
    QVariantList values;
    for (const auto &field : Fields()) {
        const QString &column = mColumnOf[size_t(field->index())];
        const QVariant &value = changed.values[field->index()];
        if (column.isEmpty() || field->ReadOnly() || value == original.values[field->index()])
            continue;
        assignments << quoted(column) + u" = ?"_s;
        values << value;
    }
    if (assignments.isEmpty())
        return;
    const QString where = keyCondition(original, values);
    checkOneRowChanged(execWrite(
        u"UPDATE %1 SET %2 WHERE %3"_s.arg(quoted(mTable), assignments.join(u", "_s), where),
        values));
}

void TSqlDataSet::deleteRecord(const Record &record) {
    checkWritable();
    QVariantList values;
    const QString where = keyCondition(record, values);
    checkOneRowChanged(execWrite(u"DELETE FROM %1 WHERE %2"_s.arg(quoted(mTable), where), values));
}

// The row as it was read: its key and every column value, so that a row changed by another
// program in the meantime matches nothing.
QString TSqlDataSet::keyCondition(const Record &record, QVariantList &values) const {
    QStringList conditions{quoted(mKeyName) + u" = ?"_s};
    values << record.key;
    for (const auto &field : Fields()) {
        const QString &column = mColumnOf[size_t(field->index())];
        if (column.isEmpty())
            continue;
        conditions << quoted(column) + u" IS ?"_s;
        values << record.values[field->index()];
    }
    return conditions.join(u" AND "_s);
}

QSqlQuery TSqlDataSet::execWrite(const QString &sql, const QVariantList &values) const {
    QSqlQuery query(mConnection->database());
    if (!query.prepare(sql))
        throw EDatabaseError(name() + u": "_s + TConnection::errorText(query.lastError()));
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw EDatabaseError(name() + u": "_s + TConnection::errorText(query.lastError()));
    return query;
}

void TSqlDataSet::checkWritable() const {
    if (mTable.isEmpty())
        throw EDatabaseError(name() + u": Die Datenmenge kann nicht geändert werden."_s);
}

void TSqlDataSet::checkOneRowChanged(const QSqlQuery &query) const {
    if (query.numRowsAffected() != 1)
        throw EDatabaseError(u"Der Datensatz wurde inzwischen von einem anderen Programm "
                             u"geändert oder gelöscht."_s);
}
