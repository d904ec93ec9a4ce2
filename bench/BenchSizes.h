#pragma once

#include <benchmark/benchmark.h>

// The sizes of the generated databases, in entries.
inline constexpr int benchSizes[] = {10'000, 100'000, 1'000'000};

// Every benchmark runs a while before it counts: caches, prepared statements and the total of
// all entries are as they are after start-up (which has figures of its own).
inline void warmedUp(benchmark::internal::Benchmark *b) {
    b->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2);
}

// Runs a benchmark once on each database size, timed in milliseconds, without warming up: for
// what happens once (start-up, the first save of a day), counted in fixed iterations.
inline void eachSizeCold(benchmark::internal::Benchmark *b) {
    for (const int entries : benchSizes)
        b->Arg(entries);
    b->Unit(benchmark::kMillisecond);
}

// Runs a benchmark once on each database size, timed in milliseconds, warmed up.
inline void eachSize(benchmark::internal::Benchmark *b) {
    eachSizeCold(b);
    warmedUp(b);
}
