#!/usr/bin/env bash
# Runs a command on a virtual X display of its own. Xvfb takes the first free number itself and
# writes it out, so two runs at the same time never reach for the same display (as xvfb-run -a
# can). The display ends with the command.
set -euo pipefail
fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -f "$fifo"' EXIT
read -r number <"$fifo"
export DISPLAY=":$number"
"$@"
