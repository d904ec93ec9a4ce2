#pragma once

#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <span>

// With STUNDIX_BENCH_SMOKE set, every benchmark runs at its smallest size only and without
// warming up: ./test runs each once so, to see that none fails or waits for ever.
inline bool smokeRun() {
    return qEnvironmentVariableIsSet("STUNDIX_BENCH_SMOKE");
}

// The sizes of the generated databases, in entries.
inline constexpr int allBenchSizes[] = {10'000, 100'000, 1'000'000};

// The sizes the benchmarks run on: all of them, or the smallest in a smoke run.
inline std::span<const int> benchSizes() {
    return std::span<const int>(allBenchSizes).first(smokeRun() ? 1 : std::size(allBenchSizes));
}

// Runs a benchmark on the given sizes, in a smoke run on the first only.
template<int... Sizes> void onSizes(benchmark::internal::Benchmark *b) {
    const int sizes[] = {Sizes...};
    for (const int entries : std::span<const int>(sizes).first(smokeRun() ? 1 : sizeof...(Sizes)))
        b->Arg(entries);
    b->Unit(benchmark::kMillisecond);
}

// Every benchmark runs a while before it counts: caches, prepared statements and the total of
// all entries are as they are after start-up (which has figures of its own).
inline void warmedUp(benchmark::internal::Benchmark *b) {
    b->Unit(benchmark::kMillisecond)->MinWarmUpTime(smokeRun() ? 0 : 0.2);
}

// Runs a benchmark once on each database size, timed in milliseconds, without warming up: for
// what happens once (start-up, the first save of a day), counted in fixed iterations.
inline void eachSizeCold(benchmark::internal::Benchmark *b) {
    for (const int entries : benchSizes())
        b->Arg(entries);
    b->Unit(benchmark::kMillisecond);
}

// Runs a benchmark once on each database size, timed in milliseconds, warmed up.
inline void eachSize(benchmark::internal::Benchmark *b) {
    eachSizeCold(b);
    warmedUp(b);
}

// Runs a benchmark on each database size in each of the first Modes modes of its page
// (range(0): entries, range(1): mode), warmed up.
template<int Modes> void eachSizeAndMode(benchmark::internal::Benchmark *b) {
    for (const int entries : benchSizes())
        for (int mode = 0; mode < Modes; ++mode)
            b->Args({entries, mode});
    warmedUp(b);
}
