#!/usr/bin/env bash
# Starts the program on a prepared database under a virtual X display and its own session bus
# with the accessibility bus, and runs main_window.py against it through AT-SPI.
# Usage: run_atspi.sh PROGRAM NEWDB. Every process it starts is ended when it ends.
set -euo pipefail

program=$1
newdb=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
session=""

cleanup() {
    # Whatever of the session's group is still there.
    if [ -n "$session" ]; then
        kill -TERM -- "-$session" 2>/dev/null || true
        sleep 0.5
        kill -KILL -- "-$session" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/db" "$work/etc/Morvana-Net" "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
"$newdb" "$work/db" >/dev/null
/usr/bin/python3 "$here/prepare_db.py" "$work/db/sdx.mdb"
printf '[General]\nDBPath=%s/\n' "$work/db" >"$work/etc/Morvana-Net/Stundix Light.conf"

export XDG_CONFIG_DIRS="$work/etc" XDG_CONFIG_HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
export STUNDIX_PROGRAM="$program"
export QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
export NO_AT_BRIDGE=0 LC_ALL=C.UTF-8
unset DISPLAY DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS

# timeout leads a process group of its own that holds the whole session (bus, display,
# launcher, program), and ends it long before CTest's limit.
timeout --kill-after=3 50 dbus-run-session -- "$here/with_display.sh" \
    "$here/in_session.sh" </dev/null &
session=$!
status=0
wait "$session" || status=$?
exit "$status"
