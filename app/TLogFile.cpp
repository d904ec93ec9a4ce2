#include "app/TLogFile.h"

#include "rules/Clock.h"
#include "store/TSettings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

TLogFile *active = nullptr;

QString levelName(QtMsgType type) {
    switch (type) {
    case QtDebugMsg:
        return u"debug"_s;
    case QtInfoMsg:
        return u"info"_s;
    case QtWarningMsg:
        return u"warning"_s;
    case QtCriticalMsg:
        return u"critical"_s;
    case QtFatalMsg:
        return u"fatal"_s;
    }
    return QString();
}

} // namespace

TLogFile::TLogFile(const QString &path, qint64 limit) : mPath(path), mLimit(limit) {
    Q_ASSERT(!active);
    active = this;
    mPrevious = qInstallMessageHandler(&TLogFile::handle);
}

TLogFile::~TLogFile() {
    qInstallMessageHandler(mPrevious);
    active = nullptr;
}

QString TLogFile::defaultPath() {
    return QDir(TSettings::userSettingsFolder()).filePath(u"stundix-light.log"_s);
}

void TLogFile::handle(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    if (!active)
        return;
    if (type != QtDebugMsg && type != QtInfoMsg)
        active->append(type, context, text);
    // Qt hands out its default handler (standard error, the system log) when none was set.
    active->mPrevious(type, context, text);
}

void TLogFile::append(QtMsgType type, const QMessageLogContext &context, const QString &text) {
    const QMutexLocker lock(&mMutex);
    QString line = u"%1 %2 %3: %4"_s.arg(
        systemClock()().toString(Qt::ISODate), levelName(type),
        QString::fromUtf8(context.category ? context.category : "default"), text);
    // One message, one line, however many lines its text has.
    line.replace(u'\r', u' ').replace(u'\n', u" | "_s);
    const QByteArray bytes = line.toUtf8() + '\n';
    if (QFileInfo(mPath).size() + bytes.size() > mLimit && QFileInfo::exists(mPath)) {
        const QString old = mPath + u".1"_s;
        QFile::remove(old);
        QFile::rename(mPath, old);
    }
    QDir().mkpath(QFileInfo(mPath).absolutePath());
    QFile file(mPath);
    // A log that cannot be written must not stop the program, nor tell of itself in a loop.
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(bytes);
}
