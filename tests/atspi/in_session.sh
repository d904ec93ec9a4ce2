#!/usr/bin/env bash
# Inside the session bus and the X display: the accessibility bus, the program, the checks.
set -euo pipefail

pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    wait 2>/dev/null || true
}
trap cleanup EXIT

/usr/libexec/at-spi-bus-launcher --launch-immediately &
pids+=($!)
# The program at a fixed moment (libfaketime, in its process only): Wednesday, 4 March 2026.
# Under AddressSanitizer the preloaded library comes before its runtime, which it allows so.
env ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" TZ=Europe/Berlin LD_PRELOAD="$(echo /usr/lib/*/faketime/libfaketime.so.1)" \
    FAKETIME_DONT_FAKE_MONOTONIC=1 FAKETIME="@2026-03-04 10:00:00" "$STUNDIX_PROGRAM" &
pids+=($!)
/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/main_window.py"
