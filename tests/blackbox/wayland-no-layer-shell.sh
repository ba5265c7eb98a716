#!/usr/bin/env bash
# Under a compositor without layer-shell (weston, as GNOME has none) the program says so and
# ends with 2; -window shows the snow in an ordinary window there instead.
source "$(dirname "${BASH_SOURCE[0]}")/wayland-lib.sh"

make_user
user_command
start_helper COMPOSITOR "${USER_COMMAND[@]}" weston --backend=headless-backend.so --socket=wayland-w \
    --width=640 --height=400 >"$WORK/compositor.log" 2>&1
wait_for_socket

start_snowsaver
expect_ended_with 50 2 "starting without layer-shell"
grep -q "no layer-shell (zwlr_layer_shell_v1)" "$WORK/stderr" ||
    fail "no message naming layer-shell$(stderr_tail)"
grep -q -- "-window" "$WORK/stderr" || fail "the message does not name -window$(stderr_tail)"

start_snowsaver -window
sleep 2
expect_running "in a window under weston"
kill -INT "$SAVER"
expect_ended_with 20 130 "SIGINT"
echo "PASS"
