// Start-up as the program does it, up to the first painted main window, then exit.
// Timed as a whole process by bench/startup.sh.

#include "BenchDatabase.h"

#include "app/TApplication.h"
#include "app/TMainForm.h"
#include "app/TSettings.h"
#include "store/TDM.h"

#include <QElapsedTimer>
#include <QSettings>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

int main(int argc, char *argv[]) {
    QElapsedTimer clock;
    clock.start();
    TApplication application(argc, argv);
    const int entries = argc > 1 ? std::atoi(argv[1]) : 1'000'000;
    const QString folder = BenchDatabase::folderWith(entries);
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope,
                       folder + QStringLiteral("/settings"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       folder + QStringLiteral("/settings"));
    TSettings::setDbPath(folder);
    clock.restart();

    TDM DM;
    TMainForm MainForm(DM);
    MainForm.show();
    // The first painted frame: the paint events queued by show() have been handled.
    QTimer::singleShot(0, &MainForm, [&] {
        MainForm.repaint();
        std::printf("entries %d: first painted main window after %lld ms\n", entries,
                    static_cast<long long>(clock.elapsed()));
        QCoreApplication::exit(0);
    });
    return TApplication::exec();
}
