#!/usr/bin/env bash
# The native saver in a window of its own: the credit line over the scene with moving snow,
# and a key press ends it; so does a click.
set -u
SNOWSAVER="$1"
source "$(dirname "${BASH_SOURCE[0]}")/module-lib.sh"
start_display

for ender in key click; do
    start_snowsaver -window -size 1366x768
    wait_own_window "$ender"
    expect_moving_scene 1364x754+0+14 "window-$ender"
    # The credit line: black with grey letters in its middle, none at its ends.
    shot "$WORK/credit.png" 1366x14+0+0
    [ "$(colour_count "$WORK/credit.png" 0 0 0)" -gt 15000 ] || fail "the credit line is not black"
    [ "$(colours "$WORK/credit.png")" -gt 5 ] || fail "no smoothed text on the credit line"
    if [ "$ender" = key ]; then
        xdotool key --window "$WINDOW" space
    else
        xdotool mousemove --window "$WINDOW" 600 400 click 1
    fi
    expect_ended "a $ender"
done
echo "PASS"
