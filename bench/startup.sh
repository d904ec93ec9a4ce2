#!/usr/bin/env bash
# Start-up on the real platform (xcb under Xvfb): from the exec until the grid has painted its
# rows and until the program is idle with the total of all entries read, and the peak memory;
# six runs per size.
# STUNDIX_BENCH_DISPLAY picks the display number (":181"); without it Xvfb takes a free one.
# With STUNDIX_BENCH_SMOKE set, one run on the smallest database only.
set -euo pipefail
sizes=(10000 100000 1000000)
runs=6
if [[ -n "${STUNDIX_BENCH_SMOKE:-}" ]]; then
    sizes=(10000)
    runs=1
fi
build="$(cd "$(dirname "$0")/.." && pwd)/build"
bench="$build/bench/bench_startup"
for n in "${sizes[@]}"; do
    QT_QPA_PLATFORM=offscreen "$bench" prepare "$n"
done

if [[ -n "${STUNDIX_BENCH_DISPLAY:-}" ]]; then
    Xvfb "$STUNDIX_BENCH_DISPLAY" -screen 0 1600x1000x24 -nolisten tcp 2>/dev/null &
    xvfb=$!
    display="$STUNDIX_BENCH_DISPLAY"
    sleep 1
else
    displayfile="$(mktemp)"
    Xvfb -displayfd 4 -screen 0 1600x1000x24 -nolisten tcp 4>"$displayfile" 2>/dev/null &
    xvfb=$!
    while [[ ! -s "$displayfile" ]]; do sleep 0.1; done
    display=":$(cat "$displayfile")"
    rm -f "$displayfile"
fi
trap 'kill "$xvfb"' EXIT

export DISPLAY="$display" QT_QPA_PLATFORM=xcb
for n in "${sizes[@]}"; do
    for ((run = 1; run <= runs; run++)); do
        /usr/bin/time -f "    peak memory %M KB" "$bench" "$n" "$(date +%s%N)"
    done
done
