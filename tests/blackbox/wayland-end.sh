#!/usr/bin/env bash
# What ends the Wayland program in a headless sway: a key, a pointer moved beyond the slack
# once the grace period is over (a 1-pixel move does not), and the compositor going away,
# which ends it with 1.
source "$(dirname "${BASH_SOURCE[0]}")/wayland-lib.sh"

start_sway 1 "output HEADLESS-1 mode 640x400 scale 1"
# A pointer device the test holds, so that the seat has a pointer to move.
mkfifo "$WORK/pointer"
chmod 666 "$WORK/pointer"
# Opened both ways first, so that neither end waits for the other; closed, it ends the helper.
exec 7<>"$WORK/pointer"
user_command
# Its stdin given on the background command itself: a script's background commands read
# /dev/null otherwise.
"${USER_COMMAND[@]}" "$POINTER" <"$WORK/pointer" >"$WORK/pointer.out" 2>&1 &
HOLDER=$!
HELPERS+=(HOLDER)
wait_for_word "$WORK/pointer.out" ready
sway_do seat - cursor set 100 100

start_snowsaver
expect_moving_scene HEADLESS-1
after_grace
sway_do seat - cursor move 1 0
sleep 0.5
expect_running "after a 1-pixel move"
sway_do seat - cursor move 30 0
expect_ended_with 20 0 "a 30-pixel move"

start_snowsaver
expect_moving_scene HEADLESS-1
after_grace
# wtype's keyboard must be there before its key: the program asks for it when it comes.
as_user wtype -s 300 x || fail "wtype failed"
expect_ended_with 20 0 "a key"

start_snowsaver
expect_moving_scene HEADLESS-1
kill -KILL "$COMPOSITOR"
wait "$COMPOSITOR" 2>/dev/null
COMPOSITOR=""
expect_ended_with 20 1 "the compositor was killed"
grep -q "connection to the display was lost" "$WORK/stderr" ||
    fail "no message for the lost compositor$(stderr_tail)"
exec 7>&-
echo "PASS"
