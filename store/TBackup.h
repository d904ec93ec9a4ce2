#pragma once

#include "rules/Clock.h"

#include <QDate>
#include <QDateTime>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <thread>

class TConnection;

// The daily safety copy of the database. Before the first change of each day, the file as it
// stands is copied into the folder "Sicherung" beside it, named "sdx-YYYY-MM-DD-hhmmss.mdb"
// after the moment of the copy; the newest `kept` copies stay. A day that already has a copy
// (an earlier run, another program) gets none. A copy named for a day that has not yet come
// was made while the clock was ahead: it is set aside into "Sicherung/Vorausdatiert" and
// counts for no day, so the first change of that day still gets its copy. A failed copy never stops
// the change: its German text goes to `failed`, once per run, and that day is not tried again.
//
// The copy holds every table and row but not the views' indexes (the program makes them anew
// when it opens a restored copy). It is written by a thread of its own from a view of the
// file taken before the change, so the change does not wait for it; `failed` is called on the
// thread that made this object, from its event loop or from the next beforeWrite() or wait().
// It is written as "….mdb.part", synced, read back with PRAGMA quick_check and only then
// renamed (and the folder synced); a copy that fails the check counts as a failed copy.
// Partial copies that no program is writing any more (a crash, a power cut) are removed
// when the hook is installed and before each copy. Nothing here compares file times with the clock.
class TBackup {
public:
    using Report = std::function<void(const QString &text)>;

    static constexpr int kept = 10;

    // now: the moment of a change. The connection must outlive this.
    TBackup(TConnection &connection, Report failed, Clock now);
    // Waits for a copy still being written, so that it is complete.
    ~TBackup();
    TBackup(const TBackup &) = delete;
    TBackup &operator=(const TBackup &) = delete;

    // Makes connection.BeforeWrite run beforeWrite() of a TBackup the hook owns; that one.
    static std::shared_ptr<TBackup> install(TConnection &connection, Report failed, Clock now);

    // The hook: starts today's copy if there is none yet, from the file as it is now. Call it
    // before a transaction of your own. Never throws.
    void beforeWrite();

    // Waits until the copy being written (if any) is done, and reports its failure.
    void wait();

    // Copies the open database now, waits for it and prunes old copies; the path of the new
    // copy. Throws EDatabaseError.
    QString makeCopy(const QDateTime &moment);

    // The folder of the copies of a database file.
    static QString folderOf(const QString &databaseFile);
    // Where the copies named for a day after today are kept.
    static QString asideFolderOf(const QString &databaseFile);
    // Moves the copies named for a day after today there. Throws EDatabaseError.
    static void setAsideAfter(const QString &databaseFile, const QDate &today);
    // Removes the partial copies in folder that no program is writing (a crash, a power cut).
    static void removeAbandoned(const QString &folder);
    // The copies in a folder, oldest first (absolute paths).
    static QStringList copiesIn(const QString &folder);

private:
    struct Job;

    // Takes the view of the file and hands it to the copying thread. Throws EDatabaseError.
    void start(const QDateTime &moment);
    // Joins a finished (or, with `block`, the running) copy; its error, empty when it worked.
    QString finish(bool block);
    void report(const QString &reason);

    TConnection &mConnection;
    Report mFailed;
    Clock mNow;
    QDate mDoneDay; // the day whose copy exists, is being made or has failed
    bool mReported = false;

    QObject mReceiver; // lets the copying thread call back on this object's thread
    std::unique_ptr<Job> mJob;
    std::thread mThread;
};
