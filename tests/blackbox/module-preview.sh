#!/usr/bin/env bash
# The native saver in the real xscreensaver-settings, as a user sets it up: the programs line
# the README gives, with the program in the settings' path, selects our entry under the name
# "Nivora Snow"; its preview pane runs the line with -window-id added and shows the scene with
# moving snow; closing the settings ends the preview. Both run as an unprivileged user, as the
# daemon refuses root.
set -u
SNOWSAVER="$1"
README="$2"
source "$(dirname "${BASH_SOURCE[0]}")/module-lib.sh"

# The line in the README's programs: block, without its line ending.
LINE=$(sed -n '/^ *programs:/{n;p;q}' "$README" | sed -e 's/\\n\\$//' -e 's/^ *//' -e 's/ *$//')
[ "$LINE" = '"Nivora Snow" snowsaver --root' ] ||
    fail "the README's programs line is not the one users need: '$LINE'"

start_display
mkdir -p "$WORK/bin"
ln -s "$SNOWSAVER" "$WORK/bin/snowsaver"
USER_PATH="$WORK/bin:/usr/bin:/bin"
make_user "$LINE"

DAEMON="" SETTINGS=""
stop_all() {
    [ -n "$SETTINGS" ] && kill "$SETTINGS" 2>/dev/null && wait "$SETTINGS" 2>/dev/null
    if [ -n "$DAEMON" ]; then
        as_user xscreensaver-command -exit >/dev/null 2>&1
        kill "$DAEMON" 2>/dev/null
        wait "$DAEMON" 2>/dev/null
    fi
    SETTINGS="" DAEMON=""
}
trap 'stop_all; cleanup' EXIT

# Without the daemon the settings first ask whether to start it, over the preview.
as_user xscreensaver --no-splash >"$WORK/daemon.log" 2>&1 &
DAEMON=$!
for _ in $(seq 100); do
    as_user xscreensaver-command -version >/dev/null 2>&1 && break
    kill -0 "$DAEMON" 2>/dev/null || fail "the daemon ended: $(cat "$WORK/daemon.log")"
    sleep 0.1
done

as_user xscreensaver-settings >"$WORK/settings.log" 2>&1 &
SETTINGS=$!

# The preview: our program as the settings run it.
preview() { pgrep -u 65534 -a -f '^snowsaver --root --window-id 0x[0-9a-fA-F]+$' || true; }
for _ in $(seq 150); do
    [ -n "$(preview)" ] && break
    kill -0 "$SETTINGS" 2>/dev/null || fail "the settings ended: $(cat "$WORK/settings.log")"
    sleep 0.1
done
FOUND=$(preview)
[ -n "$FOUND" ] || fail "the settings did not start our preview: $(ps -u 65534 -o args=)"
[ "$(wc -l <<<"$FOUND")" = 1 ] || fail "more than one preview: $FOUND"
PID=${FOUND%% *}
PANE=${FOUND##* }

# The settings name each entry's dialog after the entry's name in the list.
xdotool search --name '^XScreenSaver: Nivora Snow Settings$' >/dev/null ||
    fail "no entry named Nivora Snow: $(xdotool search --name 'XScreenSaver' getwindowname %@)"

# The pane where the screen shows it, and the scene in it.
read -r X Y W H < <(xwininfo -id "$PANE" | awk '
    /Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }')
[ "${W:-0}" -gt 100 ] && [ "${H:-0}" -gt 100 ] || fail "the pane $PANE is not shown: ${W}x${H}"
expect_moving_scene "$((W - 2))x$((H - 16))+$((X + 1))+$((Y + 15))" preview
# The same picture as the scene rendered at the pane's size, snow apart.
"$SNOWSAVER" -render 1 -out "$WORK/scene.png" -size "${W}x${H}" -count 0 ||
    fail "cannot render the scene"
shot "$WORK/pane.png" "${W}x${H}+${X}+${Y}"
distance=$(compare -metric RMSE "$WORK/pane.png" "$WORK/scene.png" null: 2>&1 |
    sed 's/.*(\(.*\))/\1/')
echo "preview $W x $H: distance from the scene $distance"
awk -v d="$distance" 'BEGIN { exit !(d < 0.08) }' ||
    fail "the pane does not show the scene: distance $distance"

# The settings program itself, the preview's parent (the job is the shell around it).
PARENT=$(ps -o ppid= -p "$PID" | tr -d ' ')
[ "$(ps -o comm= -p "$PARENT")" = xscreensaver-se ] ||
    fail "the preview's parent is not the settings: $(ps -o args= -p "$PARENT")"
kill "$PARENT"
wait "$SETTINGS" 2>/dev/null
SETTINGS=""
# Ended, even if left unreaped by an init that does not reap.
alive() { [ -r "/proc/$1/stat" ] && ! awk '{ exit $3 != "Z" }' <"/proc/$1/stat" 2>/dev/null; }
for _ in $(seq 40); do
    alive "$PID" || break
    sleep 0.05
done
if alive "$PID"; then
    ps -o pid,stat,wchan,args -p "$PID"
    command -v gdb >/dev/null && gdb -p "$PID" -batch -ex "thread apply all bt" 2>&1 | grep '^#'
    fail "the preview still runs 2 s after the settings closed"
fi
grep -i "sanitizer\|runtime error\|conflicts" "$WORK/settings.log" &&
    fail "the preview reported faults"
echo "PASS"
