#!/usr/bin/env bash
# The native saver's own window as window managers and tools see it: -display opens the
# display named (with DISPLAY unset), -geometry sizes and places the window, WM_CLASS and
# _NET_WM_PID name the program and its process; closing the window ends it.
set -u
SNOWSAVER="$1"
source "$(dirname "${BASH_SOURCE[0]}")/module-lib.sh"
start_display
SHOWN="$DISPLAY"

env -u DISPLAY "$SNOWSAVER" -display "$SHOWN" -window -geometry 640x480+30+40 2>"$WORK/stderr" &
SAVER=$!
WINDOW=""
for _ in $(seq 100); do
    WINDOW=$(xdotool search --onlyvisible --name '^Nivora Screensaver$' 2>/dev/null | head -n 1)
    [ -n "$WINDOW" ] && break
    kill -0 "$SAVER" 2>/dev/null || fail "it ended before its window appeared: $(cat "$WORK/stderr")"
    sleep 0.1
done
[ -n "$WINDOW" ] || fail "no window appeared on the display named"

CLASS=$(xprop -id "$WINDOW" WM_CLASS)
[ "$CLASS" = 'WM_CLASS(STRING) = "snowsaver", "Snowsaver"' ] || fail "WM_CLASS: $CLASS"
PID=$(xprop -id "$WINDOW" _NET_WM_PID)
[ "$PID" = "_NET_WM_PID(CARDINAL) = $SAVER" ] || fail "_NET_WM_PID: $PID (the process is $SAVER)"
xprop -id "$WINDOW" WM_CLIENT_MACHINE | grep -q "\"$(hostname)\"" ||
    fail "WM_CLIENT_MACHINE: $(xprop -id "$WINDOW" WM_CLIENT_MACHINE)"
PLACE=$(xwininfo -id "$WINDOW" | awk '/Absolute upper-left X/ { x = $4 }
    /Absolute upper-left Y/ { y = $4 } /Width:/ { w = $2 } /Height:/ { h = $2 }
    END { print w "x" h "+" x "+" y }')
[ "$PLACE" = 640x480+30+40 ] || fail "-geometry 640x480+30+40 gave $PLACE"
expect_moving_scene 638x464+31+55 hinted

xdotool key --window "$WINDOW" space 2>/dev/null
expect_ended "a key"
echo "PASS"
