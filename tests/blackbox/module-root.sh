#!/usr/bin/env bash
# The native saver as a module: -root (and --root) draws on the root window, or on the window
# XSCREENSAVER_WINDOW names; -window-id on the window given, even after -root, as the
# settings' preview runs it. SIGTERM and SIGINT end it at once, cleanly, and by that signal
# (the daemon logs how its module ended); input on a window not its own does not.
set -u
SNOWSAVER="$1"
source "$(dirname "${BASH_SOURCE[0]}")/module-lib.sh"
start_display
ROOT=$(xwininfo -root | awk '/Window id:/ { print $4 }')
STARTED=()

run() { # name signal arguments...
    local name=$1 signal=$2
    shift 2
    start_snowsaver "$@"
    STARTED+=("$SAVER")
    expect_moving_scene 1364x754+0+14 "$name"
    xdotool key space
    expect_running "after a key on the root window ($name)"
    kill -"$signal" "$SAVER"
    expect_ended_by "$signal" "$name: SIG$signal"
}

run root TERM -root
run dashes INT --root --count 700
XSCREENSAVER_WINDOW=$ROOT run environment TERM -root
run window-id TERM -window-id "$ROOT"
run preview TERM --root --window-id "$ROOT"
# No shared memory segment any of them made is left behind.
for pid in "${STARTED[@]}"; do
    ipcs -m -p | awk -v p="$pid" '$3 == p { found = 1 } END { exit !found }' &&
        fail "process $pid left a shared memory segment"
done
echo "PASS"
