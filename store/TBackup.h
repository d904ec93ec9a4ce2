#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class TConnection;

// The daily safety copy of the database. Before the first change of each day, the file as it
// stands is copied with SQLite's online backup into the folder "Sicherung" beside it, named
// "sdx-YYYY-MM-DD-hhmmss.mdb" after the moment of the copy; the newest `kept` copies stay.
// A day that already has a copy (an earlier run, another program) gets none. A failed copy
// never stops the change: its German text goes to `failed`, once per run, and that day is not
// tried again.
class TBackup {
public:
    using Report = std::function<void(const QString &text)>;
    using Clock = std::function<QDateTime()>;

    static constexpr int kept = 10;

    // now: the moment of a change; the clock when empty. The connection must outlive this.
    TBackup(TConnection &connection, Report failed, Clock now = {});

    // Makes connection.BeforeWrite run beforeWrite() of a TBackup the hook owns.
    static void install(TConnection &connection, Report failed, Clock now = {});

    // The hook: today's copy if there is none yet. Never throws.
    void beforeWrite();

    // Copies the open database now and prunes old copies; the path of the new copy.
    // Throws EDatabaseError.
    QString makeCopy(const QDateTime &moment);

    // The folder of the copies of a database file.
    static QString folderOf(const QString &databaseFile);
    // The copies in a folder, oldest first (absolute paths).
    static QStringList copiesIn(const QString &folder);

private:
    TConnection &mConnection;
    Report mFailed;
    Clock mNow;
    QDate mDoneDay; // the day whose copy exists or has failed
    bool mReported = false;
};
