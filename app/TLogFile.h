#pragma once

#include <QMutex>
#include <QString>
#include <QtGlobal>

// The small log of warnings and worse beside the user's settings: a Qt message handler that
// appends one line per message to the file and passes every message on to the handler that
// was installed before it. At `limit` bytes the file becomes `<file>.1` (replacing an older
// one) and a new one begins. One instance at a time; it is the handler while it lives.
class TLogFile {
public:
    static constexpr qint64 defaultLimit = 1024 * 1024;

    explicit TLogFile(const QString &path, qint64 limit = defaultLimit);
    ~TLogFile();
    TLogFile(const TLogFile &) = delete;
    TLogFile &operator=(const TLogFile &) = delete;

    // "stundix-light.log" in the folder of the per-user settings file.
    static QString defaultPath();

    QString path() const { return mPath; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text);
    void append(QtMsgType type, const QMessageLogContext &context, const QString &text);

    QString mPath;
    qint64 mLimit;
    QMutex mMutex; // messages come from the copying thread, too
    QtMessageHandler mPrevious = nullptr;
};
