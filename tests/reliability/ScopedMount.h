#pragma once

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QThread>

// Mounts made by a test and undone when it ends: a tiny tmpfs (a disk that fills up) or a
// read-only bind mount (a file or folder that not even root may write). Needs root and the
// right to mount; error() tells why a mount could not be made, for the skip message.
class ScopedMount {
public:
    ScopedMount() = default;
    ScopedMount(const ScopedMount &) = delete;
    ScopedMount &operator=(const ScopedMount &) = delete;
    ~ScopedMount() {
        for (auto it = mTargets.crbegin(); it != mTargets.crend(); ++it)
            unmount(*it);
    }

    bool tmpfs(const QString &target, int kilobytes) {
        QDir().mkpath(target);
        return run({QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                    QStringLiteral("size=%1k").arg(kilobytes), QStringLiteral("tmpfs"), target},
                   target);
    }

    // The bind of source onto target, then made read-only (two steps, as Linux wants it).
    bool bindReadOnly(const QString &source, const QString &target) {
        if (!run({QStringLiteral("--bind"), source, target}, target))
            return false;
        return run({QStringLiteral("-o"), QStringLiteral("remount,bind,ro"), target}, QString());
    }

    bool bind(const QString &source, const QString &target) {
        return run({QStringLiteral("--bind"), source, target}, target);
    }

    const QString &error() const { return mError; }

private:
    bool run(const QStringList &arguments, const QString &target) {
        QProcess mount;
        mount.start(QStringLiteral("mount"), arguments);
        if (!mount.waitForFinished(10000) || mount.exitStatus() != QProcess::NormalExit ||
            mount.exitCode() != 0) {
            mError = QStringLiteral("mount %1: %2%3")
                         .arg(arguments.join(u' '), mount.errorString(),
                              QString::fromLocal8Bit(mount.readAllStandardError()));
            return false;
        }
        if (!target.isEmpty())
            mTargets << target;
        return true;
    }

    static void unmount(const QString &target) {
        // A file still open in the test would keep a plain unmount busy.
        for (const char16_t *option : {u"", u"-l"}) {
            QProcess umount;
            QStringList arguments{target};
            if (*option)
                arguments.prepend(QString::fromUtf16(option));
            umount.start(QStringLiteral("umount"), arguments);
            if (umount.waitForFinished(10000) && umount.exitCode() == 0)
                return;
        }
    }

    QStringList mTargets;
    QString mError;
};
