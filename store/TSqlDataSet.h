#pragma once

#include "store/TDataSet.h"

#include <QVariantMap>

#include <memory>

class QSqlQuery;
class TConnection;
class TRowWriter;

// A dataset over an SQL statement of the connection. Opening binds every declared data field
// to the result column of the same name and refuses to open when the column is missing or has
// another declared type or text size. Rows are written back to the table the fields come from,
// found by its key, or through the table's row writer; a row that another program changed or
// deleted since it was read is not overwritten (the write fails with a message). The entries'
// table (TEntryWriter::table) is written only through a row writer.
class TSqlDataSet : public TDataSet {
    Q_OBJECT

public:
    TSqlDataSet(const QString &name, TConnection *connection, QObject *parent = nullptr);

    TConnection *Connection() const { return mConnection; }

    // Writes every row in place of the dataset's own statements; null: the dataset writes
    // them. The writer must outlive the dataset.
    void setRowWriter(TRowWriter *writer) { mRowWriter = writer; }

protected:
    virtual QString statement() const = 0;
    // Values of the statement's parameters by their markers (":name").
    virtual QVariantMap parameters() const { return {}; }
    // The result column holding the row key, or -1 to find the table's integer primary key.
    virtual int keyColumn() const { return -1; }

    void prepareRecords() override;
    std::vector<Record> fetchRecords() override;
    void insertRecord(Record &record) override;
    void updateRecord(const Record &original, const Record &changed) override;
    void deleteRecord(const Record &record) override;
    void loadRecords(const std::vector<Record *> &records) override;
    bool reloadRecord(Record &record) override;
    bool fetchesSorted() const override { return mLoadLater; }

private:
    QSqlQuery execWrite(const QString &sql, const QVariantList &values) const;
    void checkWritable() const;
    void checkOneRowChanged(const QSqlQuery &query) const;
    QString keyCondition(const Record &record, QVariantList &values) const;
    // The row's values by the table's columns, for the row writer.
    QVariantMap columnValues(const Record &record) const;
    // The key column and the stored fields' columns of the table, and which field each is.
    QStringList storedColumns(std::vector<int> &fieldOfColumn) const;

    TConnection *mConnection;
    TRowWriter *mRowWriter = nullptr;
    class Statement;
    std::shared_ptr<Statement> mPrepared; // between opening and the first look at the rows
    std::vector<int> mColumns;            // per field: its result column, or -1
    std::vector<bool> mReadNow;           // per field: read when the rows are fetched
    int mKeyColumn = -1;
    bool mLoadLater = false;        // rows past the fields read on opening come when looked at
    QString mTable;                 // where rows are written; empty when not writable
    QString mKeyName;               // its key column ("rowid" for tables without one)
    std::vector<QString> mColumnOf; // per field: the table column it is written to, or empty
};
