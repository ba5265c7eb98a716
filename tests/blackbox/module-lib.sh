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
    [ "$code" = 0 ] || fail "ended with code $code after $1: $(cat "$WORK/stderr")"
    [ -s "$WORK/stderr" ] && fail "it wrote to stderr: $(cat "$WORK/stderr")"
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
