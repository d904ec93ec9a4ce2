#include "store/TBackup.h"

#include "store/DurableFiles.h"
#include "store/EDatabaseError.h"
#include "store/Schema.h"
#include "store/StoreLog.h"
#include "store/TConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <memory>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace {

const QRegularExpression &copyName() {
    static const QRegularExpression name(uR"(^sdx-(\d{4}-\d{2}-\d{2})-\d{6}\.mdb$)"_s);
    return name;
}

// Told beside the change's own message: what was not done is the day's copy.
QString sqliteText(sqlite3 *db, int code) {
    return TConnection::errorText(
        QSqlError(QString(), QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(code)),
                  QSqlError::StatementError, QString::number(code)),
        u"die Sicherung dieses Tages wurde nicht angelegt."_s);
}

QString failureText(const QString &reason) {
    // Told beside the change's own message, which says whether the change was saved.
    return u"Die tägliche Sicherung der Datenbank ist fehlgeschlagen:\n%1\n\n"
           u"Die Arbeit geht ohne sie weiter; heute wird keine weitere Sicherung versucht."_s.arg(
               reason);
}

// Runs one statement on the copy's connection; the German text of its failure, or empty.
QString run(sqlite3 *db, const QByteArray &sql) {
    const int rc = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr);
    return rc == SQLITE_OK ? QString() : sqliteText(db, sqlite3_extended_errcode(db));
}

QByteArray quoted(const QByteArray &name) {
    return '"' + QByteArray(name).replace('"', "\"\"") + '"';
}

// Everything of the file but the views' indexes, from the read transaction already open on
// "source", into the new main database; the text of a failure, or empty.
// Not VACUUM INTO: it cannot run inside a transaction, so its view of the file would be taken
// on the copying thread, after the change it is meant to precede (or the change would wait for
// the whole copy), and it copies the views' indexes, whose pages a second VACUUM of the copy
// would have to give back. Copying by hand keeps the view taken before the change, the copy in
// the background and the copy small.
QString copyInto(sqlite3 *db) {
    const QStringList rebuilt = Schema::indexNames();
    QList<QByteArray> tables;
    QList<QByteArray> layout; // the tables' statements
    QList<QByteArray> after;  // indexes, triggers and views: made once the rows are in
    {
        sqlite3_stmt *raw = nullptr;
        if (sqlite3_prepare_v2(db,
                               "SELECT type, name, sql FROM source.sqlite_schema "
                               "WHERE sql IS NOT NULL ORDER BY type <> 'table', rowid",
                               -1, &raw, nullptr) != SQLITE_OK)
            return sqliteText(db, sqlite3_errcode(db));
        const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> schema(raw,
                                                                                sqlite3_finalize);
        int rc = SQLITE_OK;
        while ((rc = sqlite3_step(schema.get())) == SQLITE_ROW) {
            const auto text = [&](int column) {
                return QByteArray(
                    reinterpret_cast<const char *>(sqlite3_column_text(schema.get(), column)));
            };
            const QByteArray name = text(1);
            if (name.startsWith("sqlite_") || rebuilt.contains(QString::fromUtf8(name)))
                continue;
            if (text(0) == "table") {
                layout << text(2);
                tables << name;
            } else {
                after << text(2);
            }
        }
        if (rc != SQLITE_DONE)
            return sqliteText(db, sqlite3_errcode(db));
    }
    for (const QByteArray &sql : std::as_const(layout))
        if (QString error = run(db, sql); !error.isEmpty())
            return error;
    for (const QByteArray &table : std::as_const(tables))
        if (QString error = run(db, "INSERT INTO main." + quoted(table) + " SELECT * FROM source." +
                                        quoted(table));
            !error.isEmpty())
            return error;
    // A trigger of the file must not act on the rows copied.
    for (const QByteArray &sql : std::as_const(after))
        if (QString error = run(db, sql); !error.isEmpty())
            return error;
    // The numbers the next entries get, and the layout's version, exactly as in the file.
    QString error = run(db, "DELETE FROM main.sqlite_sequence; INSERT INTO main.sqlite_sequence "
                            "SELECT * FROM source.sqlite_sequence");
    if (error.isEmpty()) {
        sqlite3_stmt *raw = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA source.user_version", -1, &raw, nullptr);
        const int version = sqlite3_step(raw) == SQLITE_ROW ? sqlite3_column_int(raw, 0) : 0;
        sqlite3_finalize(raw);
        error = run(db, "PRAGMA main.user_version = " + QByteArray::number(version));
    }
    return error.isEmpty() ? run(db, "COMMIT") : error;
}

// Keeps the newest keep copies.
void prune(const QString &folder, int keep) {
    QStringList copies = TBackup::copiesIn(folder);
    while (copies.size() > keep)
        QFile::remove(copies.takeFirst());
}

// The day a copy's name stands for.
QDate dayOf(const QString &copy) {
    return QDate::fromString(copyName().match(QFileInfo(copy).fileName()).captured(1),
                             u"yyyy-MM-dd"_s);
}

// A copy being written is locked on its first byte (a byte SQLite never locks) through its
// own open file description, so that another program, or another object of this one, sees
// it at work whatever the file's times say. Without such locks (not Linux) a leftover stays.
#ifdef Q_OS_LINUX
struct flock firstByte(short type) {
    struct flock lock = {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 1;
    return lock;
}
#endif

// The descriptor holding the lock on a new file at path; -1 when it cannot be made.
int lockNewFile(const QString &path) {
#ifdef Q_OS_LINUX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    struct flock lock = firstByte(F_WRLCK);
    if (fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &lock) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
#else
    QFile file(path);
    return file.open(QIODevice::WriteOnly) ? 0 : -1;
#endif
}

void unlock(int fd) {
#ifdef Q_OS_LINUX
    if (fd >= 0)
        ::close(fd);
#else
    Q_UNUSED(fd)
#endif
}

bool beingWritten(const QString &path) {
#ifdef Q_OS_LINUX
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock lock = firstByte(F_WRLCK);
    const bool locked = ::fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
    ::close(fd);
    return locked;
#else
    Q_UNUSED(path)
    return true;
#endif
}

} // namespace

void TBackup::removeAbandoned(const QString &folder) {
    const QDir dir(folder);
    for (const QFileInfo &part : dir.entryInfoList({u"sdx-*.part"_s}, QDir::Files))
        if (!beingWritten(part.absoluteFilePath())) {
            QFile::remove(part.absoluteFilePath() + u"-journal"_s);
            QFile::remove(part.absoluteFilePath());
        }
}

namespace {

// "ok", or what PRAGMA quick_check found wrong in the file as it lies on the disk.
QString quickCheck(const QString &file) {
    sqlite3 *db = nullptr;
    QString result;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt *raw = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &raw, nullptr) == SQLITE_OK &&
            sqlite3_step(raw) == SQLITE_ROW)
            result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(raw, 0)));
        else
            result = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(raw);
    }
    if (result.isEmpty())
        result = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_close(db);
    return result;
}

} // namespace

// A copy on its way: the connection holding the view of the file, then the outcome.
struct TBackup::Job {
    sqlite3 *db = nullptr; // the copy as main, the database file attached as "source"
    int lock = -1;         // held on the partial copy until it has its name
    QString folder;
    QString partial;
    QString target;
    QString error;
    std::atomic<bool> done = false;

    ~Job() {
        sqlite3_close(db);
        if (!error.isEmpty())
            QFile::remove(partial);
        unlock(lock);
    }

    void run() {
        error = copyInto(db);
        sqlite3_close(db);
        db = nullptr;
        if (error.isEmpty() && !DurableFiles::syncFile(partial))
            error = u"Die Sicherung '%1' kann nicht auf den Datenträger geschrieben werden."_s.arg(
                partial);
        // Read back from the disk: a copy that would not restore is no copy.
        if (const QString check = error.isEmpty() ? quickCheck(partial) : u"ok"_s; check != u"ok"_s)
            error = u"Die Sicherung '%1' ist nach dem Schreiben nicht in Ordnung (%2) und wurde "
                    u"gelöscht."_s.arg(partial, check);
        if (error.isEmpty()) {
            // Room first: a kill between the two steps leaves one copy too few, never one too
            // many, and takes only the oldest, which the new one replaces.
            prune(folder, TBackup::kept - 1);
            if (!DurableFiles::renameInto(partial, target))
                error = u"Die Sicherung '%1' kann nicht angelegt werden."_s.arg(target);
        }
        if (!error.isEmpty())
            QFile::remove(partial);
        unlock(std::exchange(lock, -1));
        done = true;
    }
};

TBackup::TBackup(TConnection &connection, Report failed, Clock now)
    : mConnection(connection), mFailed(std::move(failed)), mNow(std::move(now)) {}

TBackup::~TBackup() {
    if (mThread.joinable())
        mThread.join();
}

std::shared_ptr<TBackup> TBackup::install(TConnection &connection, Report failed, Clock now) {
    auto backup = std::make_shared<TBackup>(connection, std::move(failed), std::move(now));
    // Leftovers of an earlier run go now, not only with the day's first copy.
    if (connection.Connected())
        removeAbandoned(folderOf(connection.fileName()));
    connection.BeforeWrite = [backup] {
        backup->beforeWrite();
    };
    return backup;
}

QString TBackup::folderOf(const QString &databaseFile) {
    return QFileInfo(databaseFile).absoluteDir().filePath(u"Sicherung"_s);
}

QString TBackup::asideFolderOf(const QString &databaseFile) {
    return QDir(folderOf(databaseFile)).filePath(u"Vorausdatiert"_s);
}

void TBackup::setAsideAfter(const QString &databaseFile, const QDate &today) {
    const QString aside = asideFolderOf(databaseFile);
    for (const QString &copy : copiesIn(folderOf(databaseFile))) {
        if (dayOf(copy) <= today)
            continue;
        // Written while the clock was ahead: that day's state is not in it.
        const QString target = QDir(aside).filePath(QFileInfo(copy).fileName());
        if (DurableFiles::makeFolder(aside) && DurableFiles::renameInto(copy, target))
            qCWarning(lcBackup) << "copy named for a day to come set aside:" << target;
        else
            throw EDatabaseError(
                u"Die Sicherung '%1' trägt den Namen eines Tages, der noch nicht gekommen ist, "
                u"und kann nicht nach '%2' beiseitegelegt werden."_s.arg(
                    QDir::toNativeSeparators(copy), QDir::toNativeSeparators(aside)));
    }
}

QStringList TBackup::copiesIn(const QString &folder) {
    const QDir dir(folder);
    QStringList copies;
    // The date and time in the name sort like the moments they stand for.
    for (const QString &name : dir.entryList({u"sdx-*.mdb"_s}, QDir::Files, QDir::Name))
        if (copyName().match(name).hasMatch())
            copies << dir.filePath(name);
    return copies;
}

void TBackup::beforeWrite() {
    try {
        report(finish(false));
        const QDateTime moment = mNow();
        if (moment.date() == mDoneDay)
            return;
        mDoneDay = moment.date();
        report(finish(true)); // only when a day ends during a copy
        setAsideAfter(mConnection.fileName(), moment.date());
        for (const QString &copy : copiesIn(folderOf(mConnection.fileName())))
            if (dayOf(copy) == moment.date()) {
                qCDebug(lcBackup) << "today's copy exists:" << copy;
                return;
            }
        start(moment);
    } catch (const EDatabaseError &error) {
        report(error.message());
    } catch (...) {
        report(u"Unbekannter Fehler."_s);
    }
}

void TBackup::wait() {
    report(finish(true));
}

QString TBackup::makeCopy(const QDateTime &moment) {
    finish(true);
    setAsideAfter(mConnection.fileName(), moment.date());
    start(moment);
    if (!mJob)
        throw EDatabaseError(u"Diese Sicherung schreibt gerade ein anderes Programm."_s);
    const QString target = mJob->target;
    if (const QString error = finish(true); !error.isEmpty()) {
        qCWarning(lcBackup).noquote() << "copy failed:" << error;
        throw EDatabaseError(error);
    }
    return target;
}

void TBackup::start(const QDateTime &moment) {
    if (!mConnection.Connected())
        throw EDatabaseError(u"Die Verbindung zur Datenbank ist nicht geöffnet."_s);
    auto job = std::make_unique<Job>();
    job->folder = folderOf(mConnection.fileName());
    if (!DurableFiles::makeFolder(job->folder))
        throw EDatabaseError(u"Der Ordner '%1' kann nicht angelegt werden."_s.arg(job->folder));
    job->target =
        QDir(job->folder).filePath(u"sdx-%1.mdb"_s.arg(moment.toString(u"yyyy-MM-dd-HHmmss"_s)));
    // Written under another name first: a copy cut short never looks like a finished one.
    job->partial = job->target + u".part"_s;
    removeAbandoned(job->folder);
    if (QFileInfo::exists(job->partial))
        return; // another program writes this very copy
    job->lock = lockNewFile(job->partial);
    if (job->lock < 0)
        throw EDatabaseError(
            u"Die Sicherungsdatei '%1' kann nicht angelegt werden."_s.arg(job->partial));

    const int opened =
        sqlite3_open_v2(QFile::encodeName(job->partial).constData(), &job->db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
    if (opened != SQLITE_OK) {
        job->error = sqliteText(job->db, opened);
        throw EDatabaseError(
            u"Die Sicherungsdatei '%1' kann nicht angelegt werden.\n"_s.arg(job->partial) +
            job->error);
    }
    // With a write-ahead log the copy's reading keeps its view of the file while changes go
    // on beside it; without one (a file that refuses it) the change waits for the copy.
    mConnection.useWriteAheadLog();
    sqlite3_busy_timeout(job->db, TConnection::busyTimeoutMs);
    QUrl source = QUrl::fromLocalFile(QFileInfo(mConnection.fileName()).absoluteFilePath());
    source.setQuery(u"mode=ro"_s);
    // No journal for a file that is thrown away if anything goes wrong. The first read
    // fixes the view of the file: changes from now on are not in the copy.
    const QString error =
        run(job->db, "PRAGMA main.journal_mode = OFF; ATTACH DATABASE '" +
                         source.toString(QUrl::FullyEncoded).toUtf8().replace('\'', "''") +
                         "' AS source; BEGIN; SELECT count(*) FROM source.sqlite_schema");
    if (!error.isEmpty()) {
        job->error = error;
        throw EDatabaseError(error);
    }
    qCDebug(lcBackup) << "copying" << mConnection.fileName() << "to" << job->target;
    mJob = std::move(job);
    mThread = std::thread([this, job = mJob.get()] {
        job->run();
        QMetaObject::invokeMethod(
            &mReceiver, [this] { report(finish(false)); }, Qt::QueuedConnection);
    });
}

QString TBackup::finish(bool block) {
    if (!mJob || (!block && !mJob->done))
        return {};
    mThread.join();
    const QString error = mJob->error;
    if (error.isEmpty())
        qCInfo(lcBackup) << "daily copy written:" << mJob->target;
    mJob.reset();
    return error;
}

void TBackup::report(const QString &reason) {
    if (reason.isEmpty())
        return;
    qCWarning(lcBackup).noquote() << "daily copy failed:" << reason;
    if (mReported || !mFailed)
        return;
    mReported = true;
    mFailed(failureText(reason));
}
