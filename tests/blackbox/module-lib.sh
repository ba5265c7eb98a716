# Shared by the native saver's black-box scripts: a private X display of 1366 x 768, the
# program, reading the screen. $SNOWSAVER is the program.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/common.sh"
set +e
WORK=$(mktemp -d)
SAVER=""
cleanup() {
    [ -n "$SAVER" ] && kill "$SAVER" 2>/dev/null && wait "$SAVER" 2>/dev/null
    stop_xvfb
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    [ -n "${NIVORA_FAILED_SHOTS:-}" ] && mkdir -p "$NIVORA_FAILED_SHOTS" &&
        cp "$WORK"/*.png "$NIVORA_FAILED_SHOTS"/ 2>/dev/null
    exit 1
}

start_display() {
    start_xvfb 1366x768x24 || fail "no X display"
}

# The program with the given arguments, in the background; its errors in $WORK/stderr.
start_snowsaver() {
    "$SNOWSAVER" "$@" 2>"$WORK/stderr" &
    SAVER=$!
}

# The last lines a program wrote to stderr, for a failure that shows why it ended.
stderr_tail() { # file
    if [ -s "$1" ]; then
        printf '\n--- the end of its stderr:\n%s' "$(tail -n 20 "$1")"
    else
        printf '; it wrote nothing to stderr'
    fi
}

# Fails, with the program's exit code and the end of its stderr, once it has ended.
ended_early() { # what it was waiting for
    wait "$SAVER"
    local code=$?
    SAVER=""
    fail "it ended $1: exit code $code$(stderr_tail "$WORK/stderr")"
}

# Fails as ended_early does when the program is no longer running. A script whose program
# another starts (the daemon) defines its own.
expect_running() { # what it was waiting for
    [ -z "$SAVER" ] || kill -0 "$SAVER" 2>/dev/null || ended_early "$1"
}

# Waits up to a second for the program to end; fails unless it ended with code 0.
expect_ended() { # what ended it
    local _
    for _ in $(seq 20); do
        kill -0 "$SAVER" 2>/dev/null || break
        sleep 0.05
    done
    kill -0 "$SAVER" 2>/dev/null && fail "still running a second after $1"
    wait "$SAVER"
    local code=$?
    SAVER=""
    [ "$code" = 0 ] || fail "exit code $code after $1$(stderr_tail "$WORK/stderr")"
    [ -s "$WORK/stderr" ] && fail "it wrote to stderr after $1$(stderr_tail "$WORK/stderr")"
    return 0
}

shot() { # file [geometry]
    import -window root ${2:+-crop "$2"} "$1" 2>/dev/null || fail "cannot read the screen"
}

differing_pixels() { # a b
    compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1
}

# How many pixels of an area are near the colour: "count" of rgb(r,g,b) within fuzz.
colour_count() { # file r g b
    convert "$1" -fill black +opaque "rgb($2,$3,$4)" -fill white -opaque "rgb($2,$3,$4)" \
        -format '%[fx:int(mean*w*h+0.5)]' info:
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
