#pragma once

#include <benchmark/benchmark.h>

// The sizes of the generated databases, in entries.
inline constexpr int benchSizes[] = {10'000, 100'000, 1'000'000};

// Runs a benchmark once on each database size, timed in milliseconds.
inline void eachSize(benchmark::internal::Benchmark *b) {
    for (const int entries : benchSizes)
        b->Arg(entries);
    b->Unit(benchmark::kMillisecond);
}
