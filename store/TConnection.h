#pragma once

#include "store/DurableFiles.h"

#include <QSqlDatabase>
#include <QString>

#include <functional>

class QSqlError;
struct sqlite3;

// The one connection to the database file. Opening never creates a missing file and checks
// at once that the file is a database. Other processes may use the file at the same time;
// a lock held by them is waited for a few seconds before an operation fails. Opening also
// checks that Qt's driver runs the SQLite library the program itself links.
class TConnection {
public:
    TConnection();
    ~TConnection();
    TConnection(const TConnection &) = delete;
    TConnection &operator=(const TConnection &) = delete;

    void Open(const QString &fileName); // throws EDatabaseError
    void Close();
    bool Connected() const;
    // True when the file opened can only be read: the file or its folder (where the journal
    // goes) is write-protected. Fixed when it is opened.
    bool readOnly() const { return mReadOnly; }
    // The refusal of a change to a file that can only be read.
    static QString readOnlyText();
    const QString &fileName() const { return mFileName; }
    QSqlDatabase database() const;
    sqlite3 *handle() const;
    // SQLite's data version: it moves when another connection has changed the file; -1 when
    // it cannot be read.
    qint64 dataVersion() const;

    // Empty when driverSourceId (sqlite_source_id() as Qt's SQLite driver answers it) names
    // the SQLite library this program calls directly on the driver's handle; otherwise the
    // German message why the program cannot work with the database.
    static QString sqliteLibraryMismatch(const QString &driverSourceId);

    // Lets readers on other connections keep their view of the file while this one writes
    // (the daily copy is such a reader). It writes the file's header, so it is for a file
    // known to be sound; a file that refuses it (read-only, a statement of this connection
    // still reading) keeps its journal. Closing the last connection takes it back.
    void useWriteAheadLog();

    // The German text for a failure of the database, with the driver's own text after it.
    // notDone: what a full or read-only file kept from happening, by default that the change
    // was not saved.
    static QString errorText(const QSqlError &error, const QString &notDone = QString());

    static constexpr int busyTimeoutMs = 5000;

    // Every change to the file calls this first: while the file this connection opened is no
    // longer the file at its path (deleted, renamed or replaced while the program ran), it
    // refuses the change; the windows ask before a write begins (saveAndReopen() puts the
    // database back in reach). Then it runs BeforeWrite. Throws EDatabaseError (the moved
    // text, or BeforeWrite's).
    void beforeWrite();

    // Runs before every change the datasets write to the file (insert, update, delete).
    // A throw stops that change.
    std::function<void()> BeforeWrite;

    // True when the file opened is no longer the file at its path (SQLite compares the file
    // it holds with the one the path names now).
    bool fileMoved() const;
    // "Die Datenbankdatei … wurde verschoben, …" for the file this connection opened.
    QString movedText() const;

    // Writes the whole open database, everything committed in it, as a complete file to
    // target (written beside it first, synced, then renamed), closes this connection and opens
    // target instead. A file already at target is first renamed to aside. Works while the file
    // this connection opened has vanished. The new file gets the mode and group of the file it
    // takes the place of (of this database's file when target is its path). Throws EDatabaseError;
    // the database stays open as it was when the copy could not be written.
    void saveAndReopen(const QString &target, const QString &aside);

private:
    QString mConnectionName;
    QString mFileName;
    DurableFiles::Access mAccess; // of the file as it was opened
    bool mReadOnly = false;
};
