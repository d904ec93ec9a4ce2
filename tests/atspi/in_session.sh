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
"$STUNDIX_PROGRAM" &
pids+=($!)
/usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/main_window.py"
