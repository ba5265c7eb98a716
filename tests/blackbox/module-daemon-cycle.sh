#!/usr/bin/env bash
# The native saver under the real xscreensaver daemon cycling every 3 s: each time the
# daemon ends it, its log says the module "exited normally with SIGTERM", never abnormally.
set -u
SNOWSAVER="$1"
source "$(dirname "${BASH_SOURCE[0]}")/module-lib.sh"
start_display

HOME_DIR="$WORK/home"
mkdir -p "$HOME_DIR"
cat >"$HOME_DIR/.xscreensaver" <<CONFIG
timeout: 0:30:00
cycle: 0:00:03
lock: False
fade: False
unfade: False
splash: False
dpmsEnabled: False
mode: one
selected: 0
programs: "Nivora Snow" $SNOWSAVER --root \\n\\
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
    kill "$DAEMON" 2>/dev/null
    wait "$DAEMON" 2>/dev/null
    DAEMON=""
}
trap 'stop_daemon; cleanup' EXIT

as_user xscreensaver --no-splash -verbose >"$WORK/daemon.log" 2>&1 &
DAEMON=$!
for _ in $(seq 100); do
    as_user xscreensaver-command -version >/dev/null 2>&1 && break
    kill -0 "$DAEMON" 2>/dev/null || fail "the daemon ended: $(cat "$WORK/daemon.log")"
    sleep 0.1
done
as_user xscreensaver-command -activate >/dev/null 2>&1 || fail "-activate was refused"

ends() { grep -c "child pid [0-9]* ($SNOWSAVER) exited" "$WORK/daemon.log"; }
for _ in $(seq 300); do
    [ "$(ends)" -ge 2 ] && break
    sleep 0.1
done
stop_daemon
grep "child pid [0-9]* ($SNOWSAVER)" "$WORK/daemon.log"
[ "$(ends)" -ge 2 ] || fail "the daemon did not end the module twice: $(cat "$WORK/daemon.log")"
grep "child pid [0-9]* ($SNOWSAVER) exited" "$WORK/daemon.log" | grep -v "exited normally with SIGTERM" &&
    fail "the module ended otherwise than by SIGTERM"
grep -i "sanitizer\|runtime error" "$WORK/daemon.log" && fail "the module reported faults"
echo "PASS"
