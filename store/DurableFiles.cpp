/*
 * Carries out file operations so that on POSIX systems each change is followed by an fsync, of the
 * file for its data and of the containing folder for a new or renamed entry. Operations report to
 * observer before they act, nested ones included. renameInto() does not sync the content of the
 * file it moves, so syncFile() has to come before it.
 */
#include "store/DurableFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#endif

std::function<void(const QString &operation, const QString &path)> DurableFiles::observer;

namespace {

void tell(const char *operation, const QString &path) {
    if (DurableFiles::observer)
        DurableFiles::observer(QString::fromLatin1(operation), path);
}

#ifndef Q_OS_WIN
bool syncPath(const QString &path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    // The descriptor is closed even after a failed fsync, and a failing close counts as a failure
    // too.
    return ::close(fd) == 0 && synced;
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
    QFile::remove(to);
    if (!QFile::rename(from, to))
        return false;
#else
    // POSIX rename replaces at once; a cut leaves either the old or the new file at to.
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return false;
#endif
    // False can also mean that the file is already at its new name and only the folder sync
    // failed.
    return syncFolder(QFileInfo(to).absolutePath());
}

bool DurableFiles::makeFolder(const QString &folder) {
    const QFileInfo info(folder);
    if (info.isDir())
        return true;
    tell("makeFolder", folder);
    const QString parent = info.absolutePath();
    // Parents come first, each synced before its child is made: with only a present, a/b/c makes
    // b, syncs a, makes c, syncs b.
    if (!makeFolder(parent) || !QDir().mkdir(info.absoluteFilePath()))
        return false;
    return syncFolder(parent);
}
