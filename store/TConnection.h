#pragma once

#include <QSqlDatabase>
#include <QString>

#include <functional>

class QSqlError;
struct sqlite3;

// The one connection to the database file. Opening never creates a missing file and checks
// at once that the file is a database. Other processes may use the file at the same time;
// a lock held by them is waited for a few seconds before an operation fails.
class TConnection {
public:
    TConnection();
    ~TConnection();
    TConnection(const TConnection &) = delete;
    TConnection &operator=(const TConnection &) = delete;

    void Open(const QString &fileName); // throws EDatabaseError
    void Close();
    bool Connected() const;
    const QString &fileName() const { return mFileName; }
    QSqlDatabase database() const;
    sqlite3 *handle() const;

    // Lets readers on other connections keep their view of the file while this one writes
    // (the daily copy is such a reader). It writes the file's header, so it is for a file
    // known to be sound; a file that refuses it (read-only, a statement of this connection
    // still reading) keeps its journal. Closing the last connection takes it back.
    void useWriteAheadLog();

    // The German text for a failure of the database, with the driver's own text after it.
    static QString errorText(const QSqlError &error);

    static constexpr int busyTimeoutMs = 5000;

    // Runs before every change the datasets write to the file (insert, update, delete).
    // A throw stops that change.
    std::function<void()> BeforeWrite;

private:
    QString mConnectionName;
    QString mFileName;
};
