#include "store/TBackup.h"

#include "store/EDatabaseError.h"
#include "store/TConnection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>

#include <sqlite3.h>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QRegularExpression &copyName() {
    static const QRegularExpression name(uR"(^sdx-(\d{4}-\d{2}-\d{2})-\d{6}\.mdb$)"_s);
    return name;
}

QString sqliteText(sqlite3 *db, int code) {
    return TConnection::errorText(
        QSqlError(QString(), QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(code)),
                  QSqlError::StatementError, QString::number(code)));
}

QString failureText(const QString &reason) {
    return u"Die tägliche Sicherung der Datenbank ist fehlgeschlagen:\n%1\n\n"
           u"Ihre Änderungen werden trotzdem gespeichert; heute wird keine weitere Sicherung "
           u"versucht."_s.arg(reason);
}

struct CloseDatabase {
    void operator()(sqlite3 *db) const { sqlite3_close(db); }
};

} // namespace

TBackup::TBackup(TConnection &connection, Report failed, Clock now)
    : mConnection(connection), mFailed(std::move(failed)), mNow(std::move(now)) {}

void TBackup::install(TConnection &connection, Report failed, Clock now) {
    auto backup = std::make_shared<TBackup>(connection, std::move(failed), std::move(now));
    connection.BeforeWrite = [backup] {
        backup->beforeWrite();
    };
}

QString TBackup::folderOf(const QString &databaseFile) {
    return QFileInfo(databaseFile).absoluteDir().filePath(u"Sicherung"_s);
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
        const QDateTime moment = mNow ? mNow() : QDateTime::currentDateTime();
        if (moment.date() == mDoneDay)
            return;
        mDoneDay = moment.date();
        const QString day = moment.toString(u"yyyy-MM-dd"_s);
        for (const QString &copy : copiesIn(folderOf(mConnection.fileName())))
            if (copyName().match(QFileInfo(copy).fileName()).captured(1) == day)
                return;
        makeCopy(moment);
    } catch (const EDatabaseError &error) {
        if (!mReported && mFailed) {
            mReported = true;
            mFailed(failureText(error.message()));
        }
    } catch (...) {
        if (!mReported && mFailed) {
            mReported = true;
            mFailed(failureText(u"Unbekannter Fehler."_s));
        }
    }
}

QString TBackup::makeCopy(const QDateTime &moment) {
    sqlite3 *source = mConnection.handle();
    if (!source)
        throw EDatabaseError(u"Die Verbindung zur Datenbank ist nicht geöffnet."_s);
    const QString folder = folderOf(mConnection.fileName());
    if (!QDir().mkpath(folder))
        throw EDatabaseError(u"Der Ordner '%1' kann nicht angelegt werden."_s.arg(folder));

    const QString target =
        QDir(folder).filePath(u"sdx-%1.mdb"_s.arg(moment.toString(u"yyyy-MM-dd-HHmmss"_s)));
    // Written under another name first: a copy cut short never looks like a finished one.
    const QString partial = target + u".part"_s;
    QFile::remove(partial);
    {
        sqlite3 *raw = nullptr;
        const int opened = sqlite3_open_v2(QFile::encodeName(partial).constData(), &raw,
                                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        const std::unique_ptr<sqlite3, CloseDatabase> copy(raw);
        if (opened != SQLITE_OK)
            throw EDatabaseError(
                u"Die Sicherungsdatei '%1' kann nicht angelegt werden.\n"_s.arg(partial) +
                sqliteText(raw, opened));

        sqlite3_backup *backup = sqlite3_backup_init(copy.get(), "main", source, "main");
        if (!backup)
            throw EDatabaseError(sqliteText(copy.get(), sqlite3_errcode(copy.get())));
        int rc = SQLITE_OK;
        int waitedMs = 0;
        // A lock of another program is waited for as long as any other operation waits.
        while ((rc = sqlite3_backup_step(backup, -1)) == SQLITE_BUSY || rc == SQLITE_LOCKED) {
            if (waitedMs >= TConnection::busyTimeoutMs)
                break;
            sqlite3_sleep(20);
            waitedMs += 20;
        }
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) {
            const QString text = sqliteText(copy.get(), sqlite3_errcode(copy.get()) != SQLITE_OK
                                                            ? sqlite3_errcode(copy.get())
                                                            : rc);
            QFile::remove(partial);
            QFile::remove(partial + u"-journal"_s);
            throw EDatabaseError(text);
        }
    }
    QFile::remove(target);
    if (!QFile::rename(partial, target)) {
        QFile::remove(partial);
        throw EDatabaseError(u"Die Sicherung '%1' kann nicht angelegt werden."_s.arg(target));
    }

    QStringList copies = copiesIn(folder);
    while (copies.size() > kept)
        QFile::remove(copies.takeFirst());
    // Leftovers of copies cut short by a crash.
    const QDir dir(folder);
    for (const QFileInfo &stale :
         dir.entryInfoList({u"sdx-*.part"_s, u"sdx-*.part-journal"_s}, QDir::Files))
        if (stale.lastModified().secsTo(QDateTime::currentDateTime()) > 3600)
            QFile::remove(stale.absoluteFilePath());
    return target;
}
