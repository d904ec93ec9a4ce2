// Start-up as the program does it, until the grid has painted its rows and then until the
// program is idle with the values of the total of all entries read; timed from the exec by
// bench/startup.sh, which also takes the peak memory.
//
//   bench_startup prepare <entries>          makes or checks the kept database, then ends
//   bench_startup <entries> <exec-ns>        exec-ns: CLOCK_REALTIME of the exec, nanoseconds

#include "BenchDatabase.h"

#include "app/TApplication.h"
#include "app/TMainForm.h"
#include "app/TProgram.h"
#include "store/TSettings.h"
#include "views/TPeriodOverview.h"
#include "widgets/PVDBGrid.h"

#include <QDateTime>
#include <QSettings>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

double msSince(long long execNs) {
    return double(QDateTime::currentMSecsSinceEpoch() * 1'000'000LL - execNs) / 1e6;
}

// Sees the first paint of the grid.
struct FirstPaint : QObject {
    std::function<void()> painted;
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint && painted)
            std::exchange(painted, nullptr)();
        return false;
    }
};

} // namespace

int main(int argc, char *argv[]) {
    if (argc == 3 && std::strcmp(argv[1], "prepare") == 0) {
        QCoreApplication application(argc, argv);
        BenchDatabase::folderWith(std::atoi(argv[2]));
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_startup prepare <entries> | <entries> <exec-ns>\n");
        return 2;
    }
    const long long execNs = std::atoll(argv[2]);
    TApplication application(argc, argv);
    const int entries = std::atoi(argv[1]);
    const QString folder = BenchDatabase::keptFolder(entries);
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope,
                       folder + QStringLiteral("/settings"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                       folder + QStringLiteral("/settings"));
    TSettings::setDbPath(folder);

    TProgram program(benchClock());
    TMainForm &mainForm = program.mainForm();
    double rowsShown = -1;
    FirstPaint watch;
    mainForm.TabSheet2->PVDBGrid1->viewport()->installEventFilter(&watch);
    watch.painted = [&] {
        rowsShown = msSince(execNs); // the window's buffer goes to the screen right after
        // After what the program does once the rows are shown (the total's values).
        QTimer::singleShot(0, &mainForm, [&] {
            std::printf("entries %d: rows painted %.0f ms, idle with the total read %.0f ms "
                        "after exec\n",
                        entries, rowsShown, msSince(execNs));
            QCoreApplication::exit(0);
        });
    };
    program.show();
    return TApplication::exec();
}
