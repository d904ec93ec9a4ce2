#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class TConnection;

// Putting a daily copy back in the place of the database file.
class BackupRestore {
public:
    struct Copy {
        QString file;
        QDateTime made;   // from the copy's name
        int entries = -1; // -1 when the copy cannot be read
        QDate newest;     // the date of its newest entry; null without entries
        enum class Kind {
            Daily,         // a daily copy
            BeforeRestore, // the state a restore kept aside
            NamedAhead,    // a daily copy made while the clock was ahead, set aside
        };
        Kind kind = Kind::Daily;
    };

    // The copies of databaseFile, newest first.
    static QList<Copy> copiesOf(const QString &databaseFile);
    // The states databaseFile was in before each restore (asideName), newest first: restoring
    // one of them takes a restore back.
    static QList<Copy> statesBeforeRestoring(const QString &databaseFile);
    // The daily copies set aside because they were named for a day to come, newest first.
    static QList<Copy> copiesNamedAhead(const QString &databaseFile);
    // The number of entries in a database file; -1 when it cannot be read.
    static int entriesIn(const QString &file);

    // "sdx-vor-Wiederherstellung-YYYY-MM-DD-hhmmss.mdb" beside databaseFile.
    static QString asideName(const QString &databaseFile, const QDateTime &moment);

    // Closes the connection, keeps the file (with its -wal and -shm when there) as aside, puts
    // a checked copy of copy in its place, opens it again and makes the views' indexes anew.
    // Refused while another program has the file open. Throws EDatabaseError with the German
    // reason; the connection is then open on the file as it was.
    static void restore(TConnection &connection, const QString &copy, const QString &aside);
};
