// stundix-icons FOLDER: writes the program's icon in the sizes of the desktop's icon themes as
// FOLDER/hicolor/<n>x<n>/apps/de.morvana_net.StundixLight.png, drawn by the program's own code.
// Run by the build (with QT_QPA_PLATFORM=offscreen), not installed.
#include "views/ProgramIcons.h"

#include <QDir>
#include <QGuiApplication>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[]) {
    QGuiApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fputs("Aufruf: stundix-icons ORDNER\n", stderr);
        return 2;
    }
    for (const int size : ProgramIcons::programIconSizes) {
        const QString folder = u"%1/hicolor/%2x%2/apps"_s.arg(arguments[1]).arg(size);
        const QString file = folder + u"/de.morvana_net.StundixLight.png"_s;
        if (!QDir().mkpath(folder) || !ProgramIcons::logo(size).save(file, "PNG")) {
            std::fprintf(stderr, "stundix-icons: %s kann nicht geschrieben werden.\n",
                         qPrintable(QDir::toNativeSeparators(file)));
            return 1;
        }
    }
    return 0;
}
