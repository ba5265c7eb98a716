#!/usr/bin/env bash
# The .scr as a user meets it: started under Wine, it shows a window over the whole screen
# and ends, with exit code 0, on a key press. Needs DISPLAY and the Wine environment.
set -u
SCR="$1"
WINE_RUN="$2"

"$WINE_RUN" "$SCR" /S &
saver=$!
trap 'kill $saver 2>/dev/null' EXIT

window=""
for _ in $(seq 100); do
    window=$(xdotool search --name '^Nivora Screensaver$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.2
done
[ -n "$window" ] || { echo "no saver window appeared"; exit 1; }

read -r screen_w screen_h < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
eval "$(xdotool getwindowgeometry --shell "$window")"
if [ "$WIDTH" != "$screen_w" ] || [ "$HEIGHT" != "$screen_h" ] || [ "$X" != 0 ] || [ "$Y" != 0 ]; then
    echo "window ${WIDTH}x${HEIGHT}+${X}+${Y} does not cover the ${screen_w}x${screen_h} screen"
    exit 1
fi

sleep 0.5
xdotool key --window "$window" space
for _ in $(seq 50); do
    kill -0 "$saver" 2>/dev/null || break
    sleep 0.2
done
if kill -0 "$saver" 2>/dev/null; then
    echo "the saver did not end on a key press"
    exit 1
fi
wait "$saver"
code=$?
[ "$code" -eq 0 ] || { echo "exit code $code"; exit 1; }
echo "window covered the screen and ended on a key press"
