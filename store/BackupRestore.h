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
    };

    // The copies of databaseFile, newest first.
    static QList<Copy> copiesOf(const QString &databaseFile);

    // "sdx-vor-Wiederherstellung-YYYY-MM-DD-hhmmss.mdb" beside databaseFile.
    static QString asideName(const QString &databaseFile, const QDateTime &moment);

    // Closes the connection, keeps the file (with its -wal and -shm when there) as aside, puts
    // a checked copy of copy in its place, opens it again and makes the views' indexes anew.
    // Refused while another program has the file open. Throws EDatabaseError with the German
    // reason; the connection is then open on the file as it was.
    static void restore(TConnection &connection, const QString &copy, const QString &aside);
};
