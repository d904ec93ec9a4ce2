// The stored settings read from a damaged file: every value falls back to its default, nothing
// crashes, and the database folder read from it comes back exactly once written and read again.
// The input is written as the user's and the machine's settings file.

#include "store/TSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Never destroyed: at exit Qt's own statics are gone before ours.
QCoreApplication *application = nullptr;
std::unique_ptr<QTemporaryDir> folder;
int run = 0;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv) {
    application = new QCoreApplication(*argc, *argv);
    folder = std::make_unique<QTemporaryDir>();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // A fresh path each run: the settings cache must not hand back the previous file.
    const QString base = folder->filePath(QString::number(run++ % 1000));
    QDir(base).removeRecursively();
    for (const char16_t *scope : {u"/user", u"/system"}) {
        const QString path = base + QString::fromUtf16(scope) + u"/Morvana-Net"_s;
        QDir().mkpath(path);
        QFile file(path + u"/Stundix Light.conf"_s);
        if (file.open(QIODevice::WriteOnly))
            file.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, base + u"/user"_s);
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, base + u"/system"_s);

    const TSettings::Window window = TSettings::window();
    const QString folder = TSettings::dbPath();
    if (TSettings::homePage().isEmpty() || TSettings::contactMail().isEmpty())
        std::abort();
    (void)window;

    // Read back from a copy at a path of its own, past the settings cache.
    if (!TSettings::setDbPath(folder))
        return 0;
    const QString again = base + u"/again/Morvana-Net"_s;
    QDir().mkpath(again);
    QFile::copy(base + u"/system/Morvana-Net/Stundix Light.conf"_s,
                again + u"/Stundix Light.conf"_s);
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, base + u"/again"_s);
    if (TSettings::dbPath() != folder)
        std::abort();
    return 0;
}
