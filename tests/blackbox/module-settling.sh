#!/usr/bin/env bash
# The native saver's settling style in a window of its own for a minute: snow lies on the
# cabin's roof and on the ground, in the flakes' own white where the scene had none, and a
# key still ends it.
set -u
SNOWSAVER="$1"
source "$(dirname "${BASH_SOURCE[0]}")/module-lib.sh"
start_display

start_snowsaver -window -size 1366x768 -style settling
for _ in $(seq 100); do
    WINDOW=$(xdotool search --onlyvisible --name '^Nivora Screensaver$' 2>/dev/null | head -n 1)
    [ -n "$WINDOW" ] && break
    expect_running "before its window appeared"
    sleep 0.1
done
[ -n "${WINDOW:-}" ] || fail "no window appeared"
expect_moving_scene 1364x754+0+14 settling
expect_snow_settles
xdotool key --window "$WINDOW" space
expect_ended "a key"
echo "after a minute: $SETTLED; ended by a key"
