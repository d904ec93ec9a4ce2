#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// Statements with their values bound in order, never spliced into the text. Every failure is an
// EDatabaseError whose message is failure (what could not be done, "Stempeluhr: ") followed by
// TConnection::errorText, the German reason with the driver's own text.
class SqlStatement {
public:
    SqlStatement(const QSqlDatabase &db, QString failure);

    // Prepares sql, binds values and runs it; the rows are then read from query().
    SqlStatement &exec(const QString &sql, const QVariantList &values = {});
    // One statement run many times: prepared once, then run with each set of values.
    void prepare(const QString &sql);
    SqlStatement &run(const QVariantList &values);

    QSqlQuery &query() { return mQuery; }
    bool next() { return mQuery.next(); }
    QVariant value(int column) const { return mQuery.value(column); }
    bool isNull(int column) const { return mQuery.isNull(column); }

    // Throws the failure for the query's last error.
    [[noreturn]] void fail() const;

private:
    QSqlQuery mQuery;
    QString mFailure;
};

// One write transaction: begun when made (BEGIN IMMEDIATE, so that a second program waits for
// the lock rather than failing halfway), rolled back when left without commit(), as when a
// statement inside it throws. Inside another transaction of the same connection it is a
// savepoint of it: committing keeps its changes for the outer one, leaving it without commit()
// undoes them alone. Failures as SqlStatement's.
class SqlTransaction {
public:
    SqlTransaction(const QSqlDatabase &db, const QString &failure);
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction &) = delete;
    SqlTransaction &operator=(const SqlTransaction &) = delete;

    void commit();

private:
    SqlStatement mStatement;
    bool mNested = false;
    bool mDone = false;
};
