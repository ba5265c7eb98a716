# Shared by the native saver's black-box scripts, over blackbox-lib.sh: a private X display
# of 1366 x 768, the program, the user the daemon runs as, reading the screen. $SNOWSAVER is
# the program.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/common.sh"
set +e
source "$(dirname "${BASH_SOURCE[0]}")/blackbox-lib.sh"
# The native program is waited for, so that it has ended cleanly before its display goes.
cleanup() {
    [ -n "$SAVER" ] && kill "$SAVER" 2>/dev/null && wait "$SAVER" 2>/dev/null
    SAVER=""
    stop_xvfb
    end_all
}

start_display() {
    start_xvfb 1366x768x24 || fail "no X display"
}

# The program with the given arguments, in the background; its errors in $WORK/stderr.
start_snowsaver() {
    "$SNOWSAVER" "$@" 2>"$WORK/stderr" &
    SAVER=$!
}

# Waits up to a second for the program to end; fails unless it ended with code 0.
expect_ended() { # what ended it
    expect_end 10 "within a second of $1"
    [ "$CODE" = 0 ] || fail "exit code $CODE after $1$(stderr_tail)"
    [ -s "$WORK/stderr" ] && fail "it wrote to stderr after $1$(stderr_tail)"
    return 0
}

# Waits up to a second for the program to end; fails unless the signal ended it.
expect_ended_by() { # signal what ended it
    local want=$((128 + $(kill -l "$1")))
    expect_end 10 "within a second of $2"
    [ "$CODE" = "$want" ] ||
        fail "ended with code $CODE, not by SIG$1 ($want), after $2: $(cat "$WORK/stderr")"
    [ -s "$WORK/stderr" ] && fail "it wrote to stderr: $(cat "$WORK/stderr")"
    return 0
}

# The user the daemon and the settings run as, with a home of its own in $WORK/home: the
# daemon refuses to run modules as root. Its .xscreensaver lists only the programs line
# given, never blanks by itself, locks, fades or shows a splash; settings after the line are
# added to it.
make_user() { # programs-line [setting...]
    HOME_DIR="$WORK/home"
    mkdir -p "$HOME_DIR"
    {
        echo "timeout: 0:30:00"
        [ $# -gt 1 ] && printf '%s\n' "${@:2}"
        cat <<CONFIG
lock: False
fade: False
unfade: False
splash: False
dpmsEnabled: False
mode: one
selected: 0
programs: $1 \\n\\
CONFIG
    } >"$HOME_DIR/.xscreensaver"
    chown -R 65534:65534 "$HOME_DIR"
    chmod 755 "$WORK"
}

# Runs a command as that user on our display, with $USER_PATH (by default the system's).
as_user() {
    setpriv --reuid=65534 --regid=65534 --clear-groups \
        env -i HOME="$HOME_DIR" DISPLAY="$DISPLAY" PATH="${USER_PATH:-/usr/bin:/bin}" "$@"
}

# Its own window, in WINDOW, once shown; fails if the program ends first.
wait_own_window() { # what the run is
    WINDOW=""
    local _
    for _ in $(seq 100); do
        WINDOW=$(xdotool search --onlyvisible --name '^Nivora Screensaver$' 2>/dev/null | head -n 1)
        [ -n "$WINDOW" ] && return 0
        expect_running "before its window appeared ($1)"
        sleep 0.1
    done
    fail "no window appeared ($1)"
}

differing_pixels() { # a b
    compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1
}

# Distinct colours in a picture: a scene has thousands, a blank screen one.
colours() { convert "$1" -format '%k' info:; }

# The snow and the scene: once the scene shows (a shared machine may take a while to start
# the program), two shots of an area differ, and both show many colours.
expect_moving_scene() { # geometry name
    local n _
    for _ in $(seq 100); do
        expect_running "before its scene showed ($2)"
        shot "$WORK/$2-a.png" "$1"
        n=$(colours "$WORK/$2-a.png")
        [ "$n" -gt 1000 ] && break
        sleep 0.2
    done
    [ "$n" -gt 1000 ] || fail "$2: only $n colours: no scene"
    sleep 0.4
    shot "$WORK/$2-b.png" "$1"
    n=$(differing_pixels "$WORK/$2-a.png" "$WORK/$2-b.png")
    [ "$n" -gt 200 ] || fail "$2: only $n pixels changed: the snow does not move"
}
