#!/usr/bin/env bash
# The native saver under the real xscreensaver daemon: with a user configuration whose only
# module is ours, -activate starts it on the daemon's window, where the scene shows with
# moving snow; -deactivate ends it, leaving no process behind. The daemon
# refuses to run modules as root, so it runs as an unprivileged user with a home of its own.
set -u
SNOWSAVER="$1"
source "$(dirname "${BASH_SOURCE[0]}")/module-lib.sh"
start_display

make_user "$SNOWSAVER --root" "cycle: 0:00:00"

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

# Our program's processes on our display: by the executable they run and the display they
# were given. Another run's module (another test's, or one still ending) is not ours.
ours() {
    local pid
    for pid in $(pgrep -f -x "$SNOWSAVER --root"); do
        tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null |
            grep -qxE "DISPLAY=$DISPLAY(\.[0-9]+)?" && echo "$pid"
    done
}

# The module's stderr goes to the daemon's.
daemon_log() { printf '\n--- the end of the daemon'"'"'s log:\n%s' "$(tail -n 20 "$WORK/daemon.log")"; }

# The module ended before it was asked to: the daemon's log holds its stderr.
expect_running() { # what it was waiting for
    [ -z "${PIDS:-}" ] || alive "$PIDS" || fail "the module ended $1$(daemon_log)"
}

as_user xscreensaver --no-splash >"$WORK/daemon.log" 2>&1 &
DAEMON=$!
for _ in $(seq 100); do
    as_user xscreensaver-command -version >/dev/null 2>&1 && break
    if ! kill -0 "$DAEMON" 2>/dev/null; then
        wait "$DAEMON"
        code=$?
        DAEMON=""
        fail "the daemon ended with exit code $code$(daemon_log)"
    fi
    sleep 0.1
done
[ -z "$(ours)" ] || fail "the module runs before activation: $(ours)"

as_user xscreensaver-command -activate >"$WORK/command" 2>&1 ||
    fail "-activate was refused: $(cat "$WORK/command")$(daemon_log)"
for _ in $(seq 100); do
    [ -n "$(ours)" ] && break
    sleep 0.1
done
PIDS=$(ours)
[ -n "$PIDS" ] || fail "the daemon did not start our module$(daemon_log)"
[ "$(wc -w <<<"$PIDS")" = 1 ] || fail "more than one module process: $PIDS"
tr '\0' '\n' <"/proc/$PIDS/environ" | grep -q '^XSCREENSAVER_WINDOW=' ||
    fail "the module was not given the daemon's window"
expect_moving_scene 1364x754+0+14 daemon

as_user xscreensaver-command -deactivate >/dev/null 2>&1 || fail "-deactivate was refused"
# The daemon runs its modules at nice 10: on a busy machine the end of ours under the
# sanitizers (0.07 s of CPU, the leak check among it) takes seconds. Ten tell an end from a
# module that stays.
for _ in $(seq 100); do
    alive "$PIDS" || break
    sleep 0.1
done
alive "$PIDS" && fail "the module still runs ten seconds after -deactivate$(daemon_log)"
[ -z "$(ours)" ] || fail "a module process is left: $(ours)"
stop_daemon
grep -i "sanitizer\|runtime error" "$WORK/daemon.log" && fail "the module reported faults"
echo "PASS"
