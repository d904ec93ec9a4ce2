/*
 * Exercises SqlStatement and SqlTransaction against a small SQLite file made anew for each test.
 * Values have to be bound, a failure has to arrive as an EDatabaseError with a German message, and
 * a transaction has to undo its work unless commit was called. Where it matters what is really in
 * the file or locked, a second connection to the same file plays the other program.
 */
#include "store/EDatabaseError.h"
#include "store/SqlStatement.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

const QString failure = u"Probe: "_s;

// A connection to a file of its own with one table, removed with it.
class Connection {
public:
    // A random name lets several connections to one file exist side by side, since Qt finds a
    // connection by its name.
    explicit Connection(const QString &file, const QString &options = {})
        : mName(QUuid::createUuid().toString()) {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, mName);
        db.setDatabaseName(file);
        db.setConnectOptions(options);
        db.open();
    }
    // Handles from db() and queries on them should be gone by now; Qt warns if a connection is
    // removed while still in use.
    ~Connection() { QSqlDatabase::removeDatabase(mName); }
    QSqlDatabase db() const { return QSqlDatabase::database(mName); }

    // Gives -1 if the query fails, which cannot be taken for an empty table. The condition is put
    // into the SQL as it stands, so it must come from the test itself.
    int count(const QString &where = u"1"_s) const {
        QSqlQuery query(db());
        query.exec(u"SELECT count(*) FROM Probe WHERE "_s + where);
        return query.next() ? query.value(0).toInt() : -1;
    }

private:
    QString mName;
};

} // namespace

class TestSqlStatement : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void valuesAreBoundNotSpliced();
    void preparedOnceRunsMany();
    void failureIsTheGermanMessage_data();
    void failureIsTheGermanMessage();
    void transactionCommits();
    void transactionRollsBackOnThrow();
    void transactionTakesTheLockAtOnce();
    void nestedTransactionIsASavepoint_data();
    void nestedTransactionIsASavepoint();

private:
    // Declared before the connection, so it is destroyed after it: the file has to be closed
    // before its folder is removed.
    std::unique_ptr<QTemporaryDir> mDir;
    std::unique_ptr<Connection> mConnection;
    QString file() const { return mDir->filePath(u"probe.db"_s); }
};

// Qt Test runs this before each test function and each data row, so no row of an earlier one is
// left.
void TestSqlStatement::init() {
    mDir = std::make_unique<QTemporaryDir>();
    mConnection = std::make_unique<Connection>(file());
    QSqlQuery(mConnection->db())
        .exec(u"CREATE TABLE Probe (ID INTEGER PRIMARY KEY, Text TEXT, Zahl DOUBLE)"_s);
}

void TestSqlStatement::cleanup() {
    mConnection.reset();
    mDir.reset();
}

void TestSqlStatement::valuesAreBoundNotSpliced() {
    SqlStatement statement(mConnection->db(), failure);
    // Put into the SQL as text, the quote would end the string and the rest would run as SQL.
    // Bound, it comes back below unchanged.
    const QString text = u"'); DROP TABLE Probe; --"_s;
    statement.exec(u"INSERT INTO Probe (ID, Text, Zahl) VALUES (?, ?, ?)"_s, {7, text, 1.5});
    QCOMPARE(statement.query().lastInsertId().toInt(), 7);

    // One object can run different statements in turn; the new result takes the place of the old
    // one.
    statement.exec(u"SELECT Text, Zahl FROM Probe WHERE ID = ?"_s, {7});
    QVERIFY(statement.next());
    QCOMPARE(statement.value(0).toString(), text);
    QCOMPARE(statement.value(1).toDouble(), 1.5);
    QVERIFY(!statement.next());
}

void TestSqlStatement::preparedOnceRunsMany() {
    SqlStatement statement(mConnection->db(), failure);
    statement.prepare(u"INSERT INTO Probe (Text, Zahl) VALUES (?, ?)"_s);
    statement.run({u"eins"_s, 1});
    statement.run({u"zwei"_s, 2});
    // An empty QVariant is bound as NULL, and must not leave the 2 of the run before in place.
    statement.run({u"drei"_s, QVariant()});
    QCOMPARE(mConnection->count(), 3);
    QCOMPARE(mConnection->count(u"Text = 'zwei' AND Zahl = 2"_s), 1);
    QCOMPARE(mConnection->count(u"Text = 'drei' AND Zahl IS NULL"_s), 1);
}

// A message is built from the caller's prefix, a German sentence that names the table or column,
// and SQLite's own words in brackets.
void TestSqlStatement::failureIsTheGermanMessage_data() {
    QTest::addColumn<QString>("sql");
    QTest::addColumn<QString>("message");
    QTest::newRow("no table") << u"SELECT * FROM Nirgends"_s
                              << u"Probe: Die Tabelle 'Nirgends' fehlt in der Datenbank.\n"
                                 u"(no such table: Nirgends)"_s;
    QTest::newRow("no column") << u"SELECT Nichts FROM Probe"_s
                               << u"Probe: Die Spalte 'Nichts' gibt es in der Datenbank nicht.\n"
                                  u"(no such column: Nichts)"_s;
    QTest::newRow("constraint") << u"INSERT INTO Probe (ID) VALUES (1)"_s
                                << u"Probe: Die Datenbank hat die Anweisung abgelehnt.\n"
                                   u"(UNIQUE constraint failed: Probe.ID)"_s;
}

void TestSqlStatement::failureIsTheGermanMessage() {
    QFETCH(QString, sql);
    QFETCH(QString, message);
    // The row with the constraint needs this one: a second ID 1 breaks the primary key. The other
    // two fail with or without it.
    QSqlQuery(mConnection->db()).exec(u"INSERT INTO Probe (ID) VALUES (1)"_s);
    SqlStatement statement(mConnection->db(), failure);
    try {
        statement.exec(sql);
        QFAIL("no failure");
    } catch (const EDatabaseError &error) {
        QCOMPARE(error.message(), message);
        QCOMPARE(error.cause(), EDatabaseError::Cause::Other);
    }
}

void TestSqlStatement::transactionCommits() {
    {
        SqlTransaction transaction(mConnection->db(), failure);
        SqlStatement(mConnection->db(), failure).exec(u"INSERT INTO Probe (Text) VALUES ('a')"_s);
        transaction.commit();
    }
    // A second connection sees it: it is in the file.
    Connection other(file());
    QCOMPARE(other.count(), 1);
}

void TestSqlStatement::transactionRollsBackOnThrow() {
    // A failing statement and any other throw alike.
    try {
        SqlTransaction transaction(mConnection->db(), failure);
        SqlStatement statement(mConnection->db(), failure);
        statement.exec(u"INSERT INTO Probe (ID) VALUES (1)"_s);
        // The same ID again, so this throws before commit is reached. Leaving the block destroys
        // the transaction, and that takes back the first row too.
        statement.exec(u"INSERT INTO Probe (ID) VALUES (1)"_s);
        transaction.commit();
        QFAIL("no failure");
    } catch (const EDatabaseError &) {
    }
    QCOMPARE(mConnection->count(), 0);
    try {
        SqlTransaction transaction(mConnection->db(), failure);
        SqlStatement(mConnection->db(), failure).exec(u"INSERT INTO Probe (ID) VALUES (2)"_s);
        // Here no statement has failed. The rollback must therefore hang on the transaction's end
        // without a commit, not on a database error.
        throw std::runtime_error("elsewhere");
    } catch (const std::runtime_error &) {
    }
    QCOMPARE(mConnection->count(), 0);

    // The connection is out of the transaction: the next one begins.
    SqlTransaction next(mConnection->db(), failure);
    SqlStatement(mConnection->db(), failure).exec(u"INSERT INTO Probe (ID) VALUES (3)"_s);
    next.commit();
    QCOMPARE(mConnection->count(), 1);
}

void TestSqlStatement::transactionTakesTheLockAtOnce() {
    // Another program that does not wait: refused from the beginning, not at the first write.
    Connection other(file(), u"QSQLITE_BUSY_TIMEOUT=0"_s);
    // Nothing is written inside this transaction. That the other connection is refused shows that
    // the lock was taken when the transaction began.
    SqlTransaction transaction(mConnection->db(), failure);
    try {
        SqlStatement(other.db(), failure).exec(u"INSERT INTO Probe (ID) VALUES (1)"_s);
        QFAIL("no failure");
    } catch (const EDatabaseError &error) {
        QCOMPARE(error.message(),
                 u"Probe: Die Datenbank ist von einem anderen Programm gesperrt. Bitte "
                 u"versuchen Sie es gleich noch einmal.\n(database is locked)"_s);
    }
    try {
        // A second transaction fails in its constructor already, so a caller learns of the lock
        // before it has done part of its work.
        SqlTransaction second(other.db(), failure);
        QFAIL("no failure");
    } catch (const EDatabaseError &error) {
        QVERIFY(error.message().startsWith(u"Probe: Die Datenbank ist von einem anderen"_s));
    }
}

void TestSqlStatement::nestedTransactionIsASavepoint_data() {
    QTest::addColumn<bool>("innerCommits");
    QTest::addColumn<bool>("outerCommits");
    // The letters expected in the table, one for each row kept: a from the outer transaction, b
    // from the inner one.
    QTest::addColumn<QString>("stored");
    QTest::newRow("both commit") << true << true << u"ab"_s;
    QTest::newRow("inner left") << false << true << u"a"_s;
    QTest::newRow("outer left") << true << false << QString();
    QTest::newRow("neither") << false << false << QString();
}

void TestSqlStatement::nestedTransactionIsASavepoint() {
    QFETCH(bool, innerCommits);
    QFETCH(bool, outerCommits);
    QFETCH(QString, stored);
    // Both transactions use this one connection. SQLite cannot begin a transaction inside another,
    // so the inner one has to be a savepoint.
    const QSqlDatabase db = mConnection->db();
    try {
        SqlTransaction outer(db, failure);
        SqlStatement(db, failure).exec(u"INSERT INTO Probe (Text) VALUES ('a')"_s);
        try {
            SqlTransaction inner(db, failure);
            SqlStatement(db, failure).exec(u"INSERT INTO Probe (Text) VALUES ('b')"_s);
            // Thrown past the inner transaction and caught right outside it, so b is undone while
            // a stays and the outer one is still open.
            if (!innerCommits)
                throw std::runtime_error("inner");
            inner.commit();
        } catch (const std::runtime_error &) {
        }
        // The outer transaction goes on after its savepoint either way.
        SqlStatement(db, failure).exec(u"UPDATE Probe SET Zahl = 1"_s);
        // Leaves without a commit, which takes back b as well, even if the inner transaction had
        // committed.
        if (!outerCommits)
            throw std::runtime_error("outer");
        outer.commit();
    } catch (const std::runtime_error &) {
    }
    {
        // The block ends the query before the other connection writes, because a SELECT still
        // being read would hold a lock on the file.
        QSqlQuery query(db);
        // Zahl is 1 after the UPDATE that follows the inner transaction, so this also shows that
        // the outer one could go on. With no rows the result is NULL and reads as an empty string.
        QVERIFY(query.exec(u"SELECT group_concat(Text, '') FROM Probe WHERE Zahl = 1"_s));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), stored);
    }
    // One letter stands for one row, so the length is the count expected: ab means 2 rows, an
    // empty string none.
    QCOMPARE(mConnection->count(), int(stored.size()));
    // Nothing is left open: another program writes at once.
    Connection other(file(), u"QSQLITE_BUSY_TIMEOUT=0"_s);
    QVERIFY(QSqlQuery(other.db()).exec(u"INSERT INTO Probe (Text) VALUES ('c')"_s));
}

QTEST_GUILESS_MAIN(TestSqlStatement)
#include "tst_sqlstatement.moc"
