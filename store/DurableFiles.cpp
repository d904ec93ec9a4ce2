/*
 * Carries out file operations so that their result is on the disk when they return, and copies
 * access rights between files. Each durable operation first reports itself through tell(), then
 * acts; renameInto and makeFolder finish with syncFolder, because a new name lasts only once its
 * folder is synced. A file's data is not synced by a rename, so a caller writes the file, calls
 * syncFile and only then renameInto. Access values come from accessOf or newFileAccess and are
 * applied by setAccess.
 */
#include "store/DurableFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

std::function<void(const QString &operation, const QString &path)> DurableFiles::observer;

namespace {

void tell(const char *operation, const QString &path) {
    // Calling an empty std::function would throw, so without an observer nothing is told.
    if (DurableFiles::observer)
        DurableFiles::observer(QString::fromLatin1(operation), path);
}

#ifndef Q_OS_WIN
bool syncPath(const QString &path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    // close() stands first so that it runs even when fsync failed; otherwise the descriptor would
    // leak.
    return ::close(fd) == 0 && synced;
}

// Read, not set and set back: umask() changes it for every thread meanwhile.
mode_t umaskOfProcess() {
    // The line holds the mask in octal, so "Umask: 0022" must be parsed with base 8. Where the
    // file or the line is missing, the usual 022 is assumed.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly))
        for (const QByteArray &line : status.readAll().split('\n'))
            if (line.startsWith("Umask:"))
                return mode_t(line.mid(6).trimmed().toUInt(nullptr, 8));
    return 022;
}
#endif

} // namespace

bool DurableFiles::syncFile(const QString &path) {
    tell("syncFile", path);
#ifdef Q_OS_WIN
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.flush();
#else
    return syncPath(path, O_RDONLY);
#endif
}

bool DurableFiles::syncFolder(const QString &folder) {
    tell("syncFolder", folder);
#ifdef Q_OS_WIN
    return true;
#else
    return syncPath(folder, O_RDONLY | O_DIRECTORY);
#endif
}

bool DurableFiles::renameInto(const QString &from, const QString &to) {
    tell("rename", to);
#ifdef Q_OS_WIN
    // QFile::rename does not replace an existing file, so the target has to go first.
    QFile::remove(to);
    if (!QFile::rename(from, to))
        return false;
#else
    // POSIX rename replaces at once; a cut leaves either the old or the new file at to.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return false;
#endif
    // False can also mean that the rename took place and just the sync failed.
    return syncFolder(QFileInfo(to).absolutePath());
}

bool DurableFiles::makeFolder(const QString &folder) {
    const QFileInfo info(folder);
    if (info.isDir())
        return true;
    tell("makeFolder", folder);
    const QString parent = info.absolutePath();
    // The recursion ends at the first folder that exists, then makes the missing ones from the top
    // down. With only /x there, /x/a/b makes a, syncs /x, makes b and syncs /x/a.
    if (!makeFolder(parent) || !QDir().mkdir(info.absoluteFilePath()))
        return false;
    return syncFolder(parent);
}

DurableFiles::Access DurableFiles::accessOf(const QString &path) {
    Access access;
#ifndef Q_OS_WIN
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) == 0) {
        // The mask drops the file type and keeps the permission, set-ID and sticky bits.
        access.mode = info.st_mode & 07777;
        access.group = info.st_gid;
        access.known = true;
    }
#else
    Q_UNUSED(path)
#endif
    return access;
}

DurableFiles::Access DurableFiles::newFileAccess(const QString &folder) {
    Access access;
#ifndef Q_OS_WIN
    // With a umask of 022 this gives 0644.
    access.mode = 0666 & ~umaskOfProcess();
    access.group = ::getegid();
    struct stat info = {};
    if (::stat(QFile::encodeName(folder).constData(), &info) == 0 && (info.st_mode & S_ISGID))
        access.group = info.st_gid;
    access.known = true;
#else
    Q_UNUSED(folder)
#endif
    return access;
}

bool DurableFiles::setAccess(const QString &path, const Access &access) {
#ifndef Q_OS_WIN
    // An unknown access counts as success and leaves the file untouched.
    if (!access.known)
        return true;
    const QByteArray name = QFile::encodeName(path);
    // The group first: changing it may clear the set-ID bits the mode then sets again. A group
    // this user is not in is refused, and the file keeps the one it has.
    [[maybe_unused]] const int grouped = ::chown(name.constData(), uid_t(-1), gid_t(access.group));
    return ::chmod(name.constData(), mode_t(access.mode)) == 0;
#else
    Q_UNUSED(path)
    Q_UNUSED(access)
    return true;
#endif
}
