/*
 * Runs the registered benchmarks in one offscreen QApplication, then calls the collected drops
 * while it still exists.
 */
#include "BenchWindows.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

std::vector<std::function<void()>> &drops() {
    static std::vector<std::function<void()>> all;
    return all;
}

} // namespace

void dropBeforeQuit(std::function<void()> drop) {
    drops().push_back(std::move(drop));
}

int runWindowBenchmarks(int argc, char **argv) {
    // Must be set before QApplication is made, which reads it to choose its platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto &drop : drops())
        drop();
    return 0;
}
