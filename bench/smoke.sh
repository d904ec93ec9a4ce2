#!/usr/bin/env bash
# Every benchmark once, at its smallest size and without warming up, each within a bound: one
# that fails, or waits for ever (a question nobody answers), fails the run. No figures.
# Usage: smoke.sh BUILD
set -uo pipefail
build=$1
export STUNDIX_BENCH_SMOKE=1 STUNDIX_BENCH_DATA="$build/bench-data" QT_QPA_PLATFORM=offscreen
status=0
for bench in bench_store bench_views bench_ui bench_exchange bench_account bench_payroll bench_law; do
    if timeout --kill-after=5 300 "$build/bench/$bench" --benchmark_min_time=0.000001 \
        >"$build/test-logs/$bench.log" 2>&1; then
        echo "$bench: $(grep -c '^BM_' "$build/test-logs/$bench.log") Benchmarks einmal gelaufen"
    else
        echo "$bench: fehlgeschlagen, siehe $build/test-logs/$bench.log" >&2
        tail -20 "$build/test-logs/$bench.log" >&2
        status=1
    fi
done
if timeout --kill-after=5 300 "$(dirname "$0")/startup.sh" >"$build/test-logs/startup.log" 2>&1; then
    echo "bench_startup: $(grep -c 'rows painted' "$build/test-logs/startup.log") Start gemessen"
else
    echo "bench_startup: fehlgeschlagen, siehe $build/test-logs/startup.log" >&2
    tail -20 "$build/test-logs/startup.log" >&2
    status=1
fi
exit $status
