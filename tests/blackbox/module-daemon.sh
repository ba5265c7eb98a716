#!/usr/bin/env bash
# The native saver under the real xscreensaver daemon: with a user configuration whose only
# module is ours, -activate starts it on the daemon's window, where the scene shows with
# moving snow; -deactivate ends it within a second, leaving no process behind. The daemon
# refuses to run modules as root, so it runs as an unprivileged user with a home of its own.
set -u
SNOWSAVER="$1"
source "$(dirname "${BASH_SOURCE[0]}")/module-lib.sh"
start_display

HOME_DIR="$WORK/home"
mkdir -p "$HOME_DIR"
cat >"$HOME_DIR/.xscreensaver" <<CONFIG
timeout: 0:30:00
cycle: 0:00:00
lock: False
fade: False
unfade: False
splash: False
dpmsEnabled: False
mode: one
selected: 0
programs: $SNOWSAVER --root \\n\\
CONFIG
chown -R 65534:65534 "$HOME_DIR"
chmod 755 "$WORK"

as_user() {
    setpriv --reuid=65534 --regid=65534 --clear-groups \
        env -i HOME="$HOME_DIR" DISPLAY="$DISPLAY" PATH=/usr/bin:/bin "$@"
}

DAEMON=""
stop_daemon() {
    [ -n "$DAEMON" ] || return 0
    as_user xscreensaver-command -exit >/dev/null 2>&1
    local _
    for _ in $(seq 40); do
        kill -0 "$DAEMON" 2>/dev/null || break
        sleep 0.05
    done
    kill "$DAEMON" 2>/dev/null
    wait "$DAEMON" 2>/dev/null
    DAEMON=""
}
trap 'stop_daemon; cleanup' EXIT

# A process that has ended but whose parent, gone too, left it to an init that does not reap
# it has ended all the same.
alive() { [ -r "/proc/$1/stat" ] && ! awk '{ exit $3 != "Z" }' <"/proc/$1/stat" 2>/dev/null; }

# Our program's processes: by the executable they run.
ours() { pgrep -f -x "$SNOWSAVER --root" || true; }

as_user xscreensaver --no-splash >"$WORK/daemon.log" 2>&1 &
DAEMON=$!
for _ in $(seq 100); do
    as_user xscreensaver-command -version >/dev/null 2>&1 && break
    kill -0 "$DAEMON" 2>/dev/null || fail "the daemon ended: $(cat "$WORK/daemon.log")"
    sleep 0.1
done
[ -z "$(ours)" ] || fail "the module runs before activation"

as_user xscreensaver-command -activate >/dev/null 2>&1 || fail "-activate was refused"
for _ in $(seq 100); do
    [ -n "$(ours)" ] && break
    sleep 0.1
done
PIDS=$(ours)
[ -n "$PIDS" ] || fail "the daemon did not start our module: $(cat "$WORK/daemon.log")"
[ "$(wc -w <<<"$PIDS")" = 1 ] || fail "more than one module process: $PIDS"
tr '\0' '\n' <"/proc/$PIDS/environ" | grep -q '^XSCREENSAVER_WINDOW=' ||
    fail "the module was not given the daemon's window"
expect_moving_scene 1364x754+0+14 daemon

as_user xscreensaver-command -deactivate >/dev/null 2>&1 || fail "-deactivate was refused"
for _ in $(seq 20); do
    alive "$PIDS" || break
    sleep 0.05
done
alive "$PIDS" && fail "the module still runs a second after -deactivate"
[ -z "$(ours)" ] || fail "a module process is left: $(ours)"
stop_daemon
grep -i "sanitizer\|runtime error" "$WORK/daemon.log" && fail "the module reported faults"
echo "PASS"
