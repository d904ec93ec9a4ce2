#pragma once

#include <functional>
#include <map>
#include <memory>
#include <tuple>

// Drops what a benchmark keeps of its windows at the end of runWindowBenchmarks(): windows must
// go before the application does.
void dropBeforeQuit(std::function<void()> drop);

// The windows of a benchmark, one set per list of arguments (the database size, or more), made
// from them at first use and kept until the benchmarks are done.
template<typename Windows, typename... Args> Windows &windowsFor(const Args &...args) {
    static std::map<std::tuple<Args...>, std::unique_ptr<Windows>> all;
    static const bool dropped = (dropBeforeQuit([] { all.clear(); }), true);
    (void)dropped;
    auto &windows = all[std::tuple(args...)];
    if (!windows)
        windows = std::make_unique<Windows>(args...);
    return *windows;
}

// The whole run of a benchmark program with windows: offscreen, in one application, every set
// of windows dropped before it goes.
int runWindowBenchmarks(int argc, char **argv);
