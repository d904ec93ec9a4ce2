/*
 * Reads rows straight from SQLite and writes them back to the one table they come from. Opening
 * runs prepareRecords, which compiles the subclass's statement, checks the declared fields against
 * its columns and settles the table, the key and the fields to read at once; fetchRecords then
 * steps through that prepared statement. Rows fetched only in part are completed by key in
 * loadRecords, and reloadRecord reads a single row again. Inserts, updates and deletes rely on the
 * same table, key and column mapping, so they need a prepareRecords that succeeded. They go
 * through the row writer if one is set, otherwise through generated SQL in execWrite.
 */
#include "store/TSqlDataSet.h"

#include "store/EDatabaseError.h"
#include "store/SqlStatement.h"
#include "store/TConnection.h"
#include "store/TEntryWriter.h"
#include "store/TRowWriter.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QHash>

#include <sqlite3.h>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Doubles embedded quotes, so a name such as a"b becomes "a""b" and stays one identifier in the
// SQL text.
QString quoted(const QString &identifier) {
    return u'"' + QString(identifier).replace(u'"', u"\"\""_s) + u'"';
}

// SQLite returns null where a column has no declared type or no origin, for instance for an
// expression. That becomes an empty string here, which the callers test with isEmpty().
QString fromUtf8(const char *text) {
    return text ? QString::fromUtf8(text) : QString();
}

// Only for the text of the mismatch message; the size is shown for strings alone because only they
// are checked for it.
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
    // Splits a declaration into a name and an optional size: "VARCHAR(6)" gives VARCHAR and 6,
    // "DOUBLE" gives DOUBLE and no size. Any other form, such as two numbers in the brackets, does
    // not match and is refused at the end of the function.
    static const QRegularExpression form(uR"(^\s*([A-Za-z ]+?)\s*(?:\(\s*(\d+)\s*\))?\s*$)"_s);
    const QRegularExpressionMatch match = form.match(declared);
    const QString base = match.captured(1).toUpper();
    const bool hasSize = match.hasCaptured(2);
    const int size = match.captured(2).toInt();

    // The base name is already in upper case, so these exact comparisons accept any spelling of
    // the declaration.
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
        // TEXT appears for both strings and memos, and the size decides: TEXT(50) fits a String
        // field of size 50, plain TEXT fits only a Memo.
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

} // namespace

// A prepared statement read straight from SQLite: a million rows through QVariant-based
// queries would cost several times as long.
class TSqlDataSet::Statement {
public:
    Statement(sqlite3 *db, const QString &sql, const QString &prefix) : mDb(db), mPrefix(prefix) {
        // On an error SQLite leaves mStmt null, so nothing is left to finalize when fail() throws
        // out of the constructor and the destructor does not run.
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &mStmt, nullptr) != SQLITE_OK)
            fail();
    }
    ~Statement() { sqlite3_finalize(mStmt); }
    // The object owns its sqlite3_stmt; a copy would finalize the same handle a second time.
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // A marker the statement does not contain has index 0 and is skipped, so parameters() may
    // return more values than the statement uses.
    void bind(const QString &marker, const QVariant &value) {
        const int index = sqlite3_bind_parameter_index(mStmt, marker.toUtf8().constData());
        if (index > 0)
            bind(index, value);
    }

    // Binds by position, counted from 1. Numbers keep their storage class, because a number bound
    // as text could compare differently in SQLite; a null of no listed type becomes NULL and
    // everything else goes in as text.
    void bind(int index, const QVariant &value) {
        int rc = SQLITE_OK;
        switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(mStmt, index, value.toDouble());
            break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(mStmt, index, value.toLongLong());
            break;
        default:
            if (value.isNull()) {
                rc = sqlite3_bind_null(mStmt, index);
            } else {
                const QByteArray text = value.toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite take its own copy, which it needs because the byte
                // array is gone at the end of this block, before the statement is stepped.
                rc = sqlite3_bind_text(mStmt, index, text.constData(), int(text.size()),
                                       SQLITE_TRANSIENT);
            }
        }
        if (rc != SQLITE_OK)
            fail();
    }

    // True while there is a row to read, false at the end, and an exception for every other
    // result. The column values may be read only after a true.
    bool step() {
        const int rc = sqlite3_step(mStmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            fail();
        return false;
    }

    int columnCount() const { return sqlite3_column_count(mStmt); }
    QString columnName(int c) const { return fromUtf8(sqlite3_column_name(mStmt, c)); }
    // Compares without regard to case and returns the leftmost match, so of two result columns
    // with the same name the first one wins.
    int columnIndex(const QString &name) const {
        for (int c = 0; c < columnCount(); ++c)
            if (name.compare(fromUtf8(sqlite3_column_name(mStmt, c)), Qt::CaseInsensitive) == 0)
                return c;
        return -1;
    }
    QString declaredType(int c) const { return fromUtf8(sqlite3_column_decltype(mStmt, c)); }
    // The table and column behind a result column, not its alias; both are empty for an
    // expression. This is how prepareRecords tells which fields can be written back.
    QString tableName(int c) const { return fromUtf8(sqlite3_column_table_name(mStmt, c)); }
    QString originName(int c) const { return fromUtf8(sqlite3_column_origin_name(mStmt, c)); }

    // Converts by the type of the field, not by what SQLite stored in this row. NULL is tested
    // first, since the numeric readers would turn it into 0.
    QVariant value(int c, TFieldType type) const {
        if (sqlite3_column_type(mStmt, c) == SQLITE_NULL)
            return QVariant();
        switch (type) {
        case TFieldType::AutoInc:
        case TFieldType::Integer:
            return int(sqlite3_column_int64(mStmt, c));
        case TFieldType::DateTime:
        case TFieldType::Float:
            return sqlite3_column_double(mStmt, c);
        case TFieldType::Boolean:
            return sqlite3_column_int64(mStmt, c) != 0;
        case TFieldType::String:
        case TFieldType::Memo:
            break;
        }
        // The text must be fetched before its length: this call may convert the value to UTF-8,
        // and sqlite3_column_bytes then counts the converted bytes.
        const auto *text = reinterpret_cast<const char *>(sqlite3_column_text(mStmt, c));
        return QString::fromUtf8(text, sqlite3_column_bytes(mStmt, c));
    }

private:
    // Must run directly after the failed call, because the code and message belong to the
    // connection and the next SQLite call on it replaces them.
    [[noreturn]] void fail() const {
        const int code = sqlite3_errcode(mDb);
        throw EDatabaseError(mPrefix + TConnection::errorText(QSqlError(
                                           QString(), QString::fromUtf8(sqlite3_errmsg(mDb)),
                                           QSqlError::StatementError, QString::number(code))));
    }

    sqlite3 *mDb;
    QString mPrefix;
    sqlite3_stmt *mStmt = nullptr;
};

TSqlDataSet::TSqlDataSet(const QString &name, TConnection *connection, QObject *parent)
    : TDataSet(name, parent), mConnection(connection) {}

void TSqlDataSet::prepareRecords() {
    const QString prefix = name() + u": "_s;
    // Drops a statement that was prepared but never fetched, so that after a failure below no
    // outdated one is left for fetchRecords.
    mPrepared.reset();
    if (!mConnection->Connected())
        throw EDatabaseError(prefix + u"Die Verbindung zur Datenbank ist nicht geöffnet."_s);
    auto stmt = std::make_shared<Statement>(mConnection->handle(), statement(), prefix);
    // Kept for the whole method, since the values are bound a second time if the statement is
    // wrapped below.
    const QVariantMap values = parameters();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        stmt->bind(it.key(), it.value());

    const auto &fields = Fields();
    // -1 stands for a field without a result column, which is how fields that are not stored stay.
    // These lists are filled by field->index() and read by position in Fields(), so the two must
    // agree.
    std::vector<int> columns(fields.size(), -1);
    std::vector<QString> columnOf(fields.size());
    QString table;
    bool everyFieldFromTable = true;
    for (const auto &field : fields) {
        if (!field->isStored())
            continue;
        const int column = stmt->columnIndex(field->FieldName());
        if (column < 0)
            throw EDatabaseError(prefix + u"Feld '%1' nicht gefunden"_s.arg(field->FieldName()));
        checkColumnType(name(), field->def(), stmt->declaredType(column));
        columns[size_t(field->index())] = column;
        const QString origin = stmt->tableName(column);
        // The first table met becomes the one written to. In a join with fields x from A and then
        // y from B, A is chosen; y is still read, but gets no column to write to and rules out
        // loading rows later.
        if (!origin.isEmpty() && (table.isEmpty() || origin == table)) {
            table = origin;
            columnOf[size_t(field->index())] = stmt->originName(column);
        } else {
            everyFieldFromTable = false;
        }
    }

    // The key by which rows are written back: given, or the table's integer primary key.
    int key = keyColumn();
    // A key column named by the subclass is taken to hold the row id, so the writes address the
    // row by rowid whatever the column is called in the result.
    QString keyName = key >= 0 ? u"rowid"_s : QString();
    // Looks through the result columns of the chosen table for its integer primary key and stops
    // at the first. If the statement does not select it, key stays -1 and the dataset cannot be
    // written.
    for (int c = 0; key < 0 && !table.isEmpty() && c < stmt->columnCount(); ++c) {
        const QString column = stmt->originName(c);
        if (stmt->tableName(c) != table || column.isEmpty())
            continue;
        const char *type = nullptr;
        int primaryKey = 0;
        // The declared type must be exactly INTEGER, because only then is a primary key the row id
        // itself, which is what the insert reports back as the new key.
        if (sqlite3_table_column_metadata(mConnection->handle(), nullptr, table.toUtf8(),
                                          column.toUtf8(), &type, nullptr, nullptr, &primaryKey,
                                          nullptr) == SQLITE_OK &&
            primaryKey && qstricmp(type, "INTEGER") == 0) {
            key = c;
            keyName = column;
        }
    }

    // Rows of a query on one table by its primary key are read in full only when looked at:
    // a view of every entry must not copy the whole table at once.
    const bool loadLater = keyColumn() < 0 && key >= 0 && everyFieldFromTable;
    // Unless rows are loaded later, every field starts as read now and the two loops below change
    // nothing. Loading later needs every stored field to come from the one table, because
    // loadRecords fetches the rest from there by key.
    std::vector<bool> readNow(fields.size(), !loadLater);
    for (const int index : fieldsReadOnOpening())
        readNow[size_t(index)] = true;
    // A field showing the key itself is always read, as its value is fetched for the record
    // anyway.
    for (size_t i = 0; i < fields.size(); ++i)
        readNow[i] = readNow[i] || (key >= 0 && columns[i] == key);

    if (loadLater) {
        // Only the fields read now, from the statement as a subquery: SQLite flattens it, so
        // an index holding these columns answers it without touching the table.
        QStringList wanted{quoted(stmt->columnName(key))};
        // Positions in the wrapped query, where the key stands at 0. With four fields of which the
        // first and third are read now, wanted becomes key, first, third and this list becomes 1,
        // -1, 2, -1.
        std::vector<int> wrappedColumns(fields.size(), -1);
        for (size_t i = 0; i < fields.size(); ++i) {
            if (columns[i] < 0 || !readNow[i])
                continue;
            wrappedColumns[i] = int(wanted.size());
            wanted << quoted(stmt->columnName(columns[i]));
        }
        // The database orders the rows as the dataset wants them, faster than the client can;
        // the key makes the order of equal rows the same every time. The client keeps this
        // order (a value stored as text by another program sorts after every number). Without
        // sort fields the statement's own order stands.
        QStringList order;
        // Sort fields need not be among those read now, since ORDER BY may use any column of the
        // subquery. The names are those of the result, the only ones visible outside it.
        for (const QString &field : sortFields())
            order << quoted(stmt->columnName(columns[size_t(FieldByName(field)->index())]));
        if (!order.isEmpty())
            order << quoted(stmt->columnName(key));
        // Both texts are passed to one arg() call, which fills the places in a single pass;
        // chained calls would also replace a %1 or %2 occurring inside the statement.
        QString wrapped = u"SELECT %1 FROM (%2)"_s.arg(wanted.join(u", "_s), statement());
        if (!order.isEmpty())
            wrapped += u" ORDER BY "_s + order.join(u", "_s);
        stmt = std::make_shared<Statement>(mConnection->handle(), wrapped, prefix);
        // The new statement starts without any bound values, so the parameters are set again.
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            stmt->bind(it.key(), it.value());
        columns = std::move(wrappedColumns);
        // The wrapped query selects the key first, whatever its position was in the original one.
        key = 0;
    }

    // The members are set only here, after everything that can throw, so a failed opening never
    // leaves a half-changed mapping.
    mPrepared = std::move(stmt);
    mColumns = std::move(columns);
    mReadNow = std::move(readNow);
    mKeyColumn = key;
    mLoadLater = loadLater;
    // An empty table name marks the dataset as not writable; checkWritable tests exactly this.
    mTable = key >= 0 ? table : QString();
    mKeyName = keyName;
    mColumnOf = std::move(columnOf);
}

std::vector<TDataSet::Record> TSqlDataSet::fetchRecords() {
    if (!mPrepared)
        prepareRecords();
    // Takes the statement out of the member, so it is stepped through only once. A later fetch
    // finds none, prepares again and thereby uses the current parameters.
    const std::shared_ptr<Statement> stmt = std::move(mPrepared);
    const auto &fields = Fields();
    // A row read later holds only the slots up to the last field read now, until it is read.
    qsizetype slotCount = qsizetype(fields.size());
    if (mLoadLater) {
        // With fields 0 and 3 read now, four slots are made, and slots 1 and 2 stay empty until
        // the row is loaded. This keeps the records of a large view small.
        slotCount = 0;
        for (size_t i = 0; i < fields.size(); ++i)
            if (mColumns[i] >= 0 && mReadNow[i])
                slotCount = qsizetype(i) + 1;
    }
    std::vector<Record> records;
    while (stmt->step()) {
        Record record;
        record.values.resize(slotCount);
        for (size_t i = 0; i < fields.size(); ++i)
            if (mColumns[i] >= 0 && mReadNow[i])
                record.values[qsizetype(i)] = stmt->value(mColumns[i], fields[i]->DataType());
        if (mKeyColumn >= 0)
            record.key = stmt->value(mKeyColumn, TFieldType::Integer);
        // Rows marked as not loaded are the ones that still need loadRecords.
        record.loaded = !mLoadLater;
        records.push_back(std::move(record));
    }
    return records;
}

// Entry n of fieldOfColumn belongs to column n of the returned list. The key comes first and has
// the entry -1, which is why the readers of such a row start at column 1.
QStringList TSqlDataSet::storedColumns(std::vector<int> &fieldOfColumn) const {
    QStringList columns{quoted(mKeyName)};
    fieldOfColumn = {-1};
    for (const auto &field : Fields()) {
        const QString &column = mColumnOf[size_t(field->index())];
        if (field->isStored() && !column.isEmpty()) {
            columns << quoted(column);
            fieldOfColumn.push_back(field->index());
        }
    }
    return columns;
}

// Reads the table, not the dataset's statement, so the row is found even if it no longer meets the
// statement's conditions. Returns false and leaves the record alone if the row is gone; fields
// without a table column keep their values.
bool TSqlDataSet::reloadRecord(Record &record) {
    std::vector<int> fieldOfColumn;
    const QStringList columns = storedColumns(fieldOfColumn);
    Statement stmt(mConnection->handle(),
                   u"SELECT %1 FROM %2 WHERE %3 = ?"_s.arg(columns.join(u", "_s), quoted(mTable),
                                                           quoted(mKeyName)),
                   name() + u": "_s);
    stmt.bind(1, record.key);
    if (!stmt.step())
        return false;
    const auto &fields = Fields();
    record.values.resize(qsizetype(fields.size()));
    for (int c = 1; c < int(fieldOfColumn.size()); ++c) {
        const int index = fieldOfColumn[size_t(c)];
        record.values[index] = stmt.value(c, fields[size_t(index)]->DataType());
    }
    return true;
}

void TSqlDataSet::loadRecords(const std::vector<Record *> &records) {
    const QString prefix = name() + u": "_s;
    const auto &fields = Fields();
    std::vector<int> fieldOfColumn;
    const QStringList columns = storedColumns(fieldOfColumn);
    // Bounds the number of parameters in one statement, which SQLite limits: 1200 records are read
    // as 500, 500 and 200.
    constexpr size_t batch = 500;
    for (size_t from = 0; from < records.size(); from += batch) {
        const size_t to = std::min(from + batch, records.size());
        // The rows arrive in the order SQLite finds them, not in that of the markers, so each is
        // matched to its record by key. The keys in a batch must differ, as a second record with
        // the same key would replace the first here.
        QHash<qint64, Record *> byKey;
        QStringList markers;
        for (size_t i = from; i < to; ++i) {
            byKey.insert(records[i]->key.toLongLong(), records[i]);
            markers << u"?"_s;
        }
        Statement stmt(mConnection->handle(),
                       u"SELECT %1 FROM %2 WHERE %3 IN (%4)"_s.arg(columns.join(u", "_s),
                                                                   quoted(mTable), quoted(mKeyName),
                                                                   markers.join(u',')),
                       prefix);
        // SQLite counts parameters from 1, hence the increment before use.
        int marker = 0;
        for (size_t i = from; i < to; ++i)
            stmt.bind(++marker, records[i]->key);
        while (stmt.step()) {
            Record *record = byKey.value(stmt.value(0, TFieldType::Integer).toLongLong());
            if (!record)
                continue;
            record->values.resize(qsizetype(fields.size()));
            for (int c = 1; c < int(fieldOfColumn.size()); ++c) {
                const int index = fieldOfColumn[size_t(c)];
                record->values[index] = stmt.value(c, fields[size_t(index)]->DataType());
            }
        }
        // A row another program deleted meanwhile keeps what was read on opening.
        for (size_t i = from; i < to; ++i) {
            // Growing the list keeps the values already there and adds empty ones, so every field
            // has a slot even if its row was not found.
            records[i]->values.resize(qsizetype(fields.size()));
            records[i]->loaded = true;
        }
    }
}

void TSqlDataSet::insertRecord(Record &record) {
    checkWritable();
    const TField *autoInc = nullptr;
    for (const auto &field : Fields())
        if (field->DataType() == TFieldType::AutoInc)
            autoInc = field.get();
    if (mRowWriter) {
        // The map is read again after the call, so the record shows the values as they stand in it
        // once insertRow has returned.
        QVariantMap values = columnValues(record);
        record.key = mRowWriter->insertRow(values);
        for (const auto &field : Fields()) {
            const QString &column = mColumnOf[size_t(field->index())];
            if (!column.isEmpty() && values.contains(column))
                record.values[field->index()] = values.value(column);
        }
    } else {
        QStringList columns, markers;
        QVariantList values;
        for (const auto &field : Fields()) {
            const QString &column = mColumnOf[size_t(field->index())];
            // The AutoInc column is left out so that SQLite assigns the number itself.
            if (column.isEmpty() || field->DataType() == TFieldType::AutoInc)
                continue;
            columns << quoted(column);
            markers << u"?"_s;
            values << record.values[field->index()];
        }
        // SQL does not allow an empty column list, so a row without any column to write needs this
        // form.
        const QString sql = columns.isEmpty()
                                ? u"INSERT INTO %1 DEFAULT VALUES"_s.arg(quoted(mTable))
                                : u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(
                                      quoted(mTable), columns.join(u", "_s), markers.join(u", "_s));
        record.key = execWrite(sql, values).lastInsertId();
    }
    // The number was given out during the insert, so the field takes it from the new key.
    if (autoInc)
        record.values[autoInc->index()] = record.key.toInt();
}

void TSqlDataSet::updateRecord(const Record &original, const Record &changed) {
    checkWritable();
    if (mRowWriter) {
        mRowWriter->updateRow(original.key, columnValues(original), columnValues(changed));
        return;
    }
    QStringList assignments;
    QVariantList values;
    for (const auto &field : Fields()) {
        const QString &column = mColumnOf[size_t(field->index())];
        const QVariant &value = changed.values[field->index()];
        // Only changed columns are assigned. Read-only fields are skipped here but still take part
        // in the condition that finds the row.
        if (column.isEmpty() || field->ReadOnly() || value == original.values[field->index()])
            continue;
        assignments << quoted(column) + u" = ?"_s;
        values << value;
    }
    // Without a difference nothing is sent, so a change by another program is not noticed in this
    // case either.
    if (assignments.isEmpty())
        return;
    // Appends its values behind those of the assignments, matching the order of the question
    // marks. It has to be a separate step before execWrite, because the order in which call
    // arguments are evaluated is not fixed.
    const QString where = keyCondition(original, values);
    checkOneRowChanged(execWrite(
        u"UPDATE %1 SET %2 WHERE %3"_s.arg(quoted(mTable), assignments.join(u", "_s), where),
        values));
}

void TSqlDataSet::deleteRecord(const Record &record) {
    checkWritable();
    if (mRowWriter) {
        mRowWriter->deleteRow(record.key, columnValues(record));
        return;
    }
    QVariantList values;
    // Fills values as well, so it must be finished before they are passed on.
    const QString where = keyCondition(record, values);
    checkOneRowChanged(execWrite(u"DELETE FROM %1 WHERE %2"_s.arg(quoted(mTable), where), values));
}

QVariantMap TSqlDataSet::columnValues(const Record &record) const {
    QVariantMap values;
    for (const auto &field : Fields()) {
        const QString &column = mColumnOf[size_t(field->index())];
        // value() returns an empty variant for a slot past the end of the list, so a short record
        // gives nulls here.
        if (!column.isEmpty())
            values.insert(column, record.values.value(field->index()));
    }
    return values;
}

// The row as it was read: its key and every column value, so that a row changed by another
// program in the meantime matches nothing.
QString TSqlDataSet::keyCondition(const Record &record, QVariantList &values) const {
    // The record must be fully loaded: an unread value would be compared as NULL and the row would
    // look changed.
    QStringList conditions{quoted(mKeyName) + u" = ?"_s};
    values << record.key;
    for (const auto &field : Fields()) {
        const QString &column = mColumnOf[size_t(field->index())];
        if (column.isEmpty())
            continue;
        // IS also matches NULL with NULL, where = would give no match and make every row with an
        // empty column look changed.
        conditions << quoted(column) + u" IS ?"_s;
        values << record.values[field->index()];
    }
    return conditions.join(u" AND "_s);
}

QSqlQuery TSqlDataSet::execWrite(const QString &sql, const QVariantList &values) const {
    // Comes before the statement so that whatever listens sees the file still unchanged.
    mConnection->beforeWrite();
    SqlStatement statement(mConnection->database(), name() + u": "_s);
    // The query is handed out because the callers still need its row count or the new row's id.
    return std::move(statement.exec(sql, values).query());
}

void TSqlDataSet::checkWritable() const {
    // The entries have their one write path; the generic statements never write them.
    if (mTable.isEmpty() ||
        (!mRowWriter && mTable.compare(TEntryWriter::table, Qt::CaseInsensitive) == 0))
        throw EDatabaseError(name() + u": Die Datenmenge kann nicht geändert werden."_s);
}

void TSqlDataSet::checkOneRowChanged(const QSqlQuery &query) const {
    // The key selects at most one row, so any other count means that the row is gone or one of its
    // values differs. The cause lets callers tell this from other database errors.
    if (query.numRowsAffected() != 1)
        throw EDatabaseError(u"Der Datensatz wurde inzwischen von einem anderen Programm "
                             u"geändert oder gelöscht."_s,
                             EDatabaseError::Cause::RowChangedMeanwhile);
}
