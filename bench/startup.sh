#!/usr/bin/env bash
# Start-up time and peak memory of the main window on the generated databases.
set -euo pipefail
build="$(cd "$(dirname "$0")/.." && pwd)/build"
export QT_QPA_PLATFORM=offscreen
for n in 10000 100000 1000000; do
    /usr/bin/time -f "entries $n: %e s in all, peak memory %M KB" "$build/bench/bench_startup" "$n"
done
