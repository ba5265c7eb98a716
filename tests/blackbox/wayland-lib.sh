# Shared by the Wayland program's black-box scripts, over blackbox-lib.sh: a headless
# compositor run by an ordinary user (sway refuses root), the program as that user, each
# output's picture. $1 is the program, $2 the pointer-device helper.
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/common.sh"
set +e
source "$(dirname "${BASH_SOURCE[0]}")/blackbox-lib.sh"
SNOWSAVER=$1
POINTER=$2
COMPOSITOR=""
# nobody: an ordinary user that owns nothing here but the test's own folders.
TEST_USER=65534

cleanup() {
    [ -n "$SAVER" ] && kill "$SAVER" 2>/dev/null && wait "$SAVER" 2>/dev/null
    SAVER=""
    end_all
}

# The user's runtime folder (the compositor's socket) and home (the pictures).
make_user() {
    chmod 755 "$WORK"
    mkdir -p "$WORK/run" "$WORK/home"
    chown "$TEST_USER:$TEST_USER" "$WORK/run" "$WORK/home"
    chmod 700 "$WORK/run"
}

# The command line that runs what follows it as that user, in the test's environment. A
# program started in the background from it is the process $! names, so signals reach it;
# SIGINT, which a script's background commands start out ignoring, is back to its default.
user_command() {
    USER_COMMAND=(setpriv --reuid=$TEST_USER --regid=$TEST_USER --clear-groups
        env -i --default-signal=INT HOME="$WORK/home" XDG_RUNTIME_DIR="$WORK/run"
        PATH=/usr/bin:/bin ASAN_OPTIONS="${ASAN_OPTIONS:-}" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}")
    # Only once there is one: sway takes an empty name for its own socket's path.
    [ -n "${SOCKET:-}" ] && USER_COMMAND+=(WAYLAND_DISPLAY="$SOCKET")
    [ -n "${SWAYSOCK:-}" ] && USER_COMMAND+=(SWAYSOCK="$SWAYSOCK")
}

as_user() {
    user_command
    "${USER_COMMAND[@]}" "$@"
}

# Waits for the compositor's socket, and names it in $SOCKET.
wait_for_socket() {
    local _ found
    for _ in $(seq 100); do
        found=$(cd "$WORK/run" && ls wayland-* 2>/dev/null | grep -v '\.lock$' | head -n 1)
        [ -n "$found" ] && [ -S "$WORK/run/$found" ] && SOCKET=$found && return 0
        kill -0 "$COMPOSITOR" 2>/dev/null || break
        sleep 0.1
    done
    fail "the compositor did not start: $(tail -n 5 "$WORK/compositor.log")"
}

# sway, headless, drawing with pixman, on as many outputs as the configuration lines set up.
start_sway() { # outputs config-line...
    make_user
    printf '%s\n' "${@:2}" >"$WORK/sway.conf"
    SOCKET=""
    user_command
    start_helper COMPOSITOR "${USER_COMMAND[@]}" WLR_BACKENDS=headless WLR_RENDERER=pixman \
        WLR_HEADLESS_OUTPUTS="$1" WLR_LIBINPUT_NO_DEVICES=1 \
        sway -c "$WORK/sway.conf" >"$WORK/compositor.log" 2>&1
    wait_for_socket
    local _
    for _ in $(seq 50); do
        SWAYSOCK=$(ls "$WORK"/run/sway-ipc.*.sock 2>/dev/null | head -n 1)
        [ -n "$SWAYSOCK" ] && as_user swaymsg -t get_version >"$WORK/swaymsg.log" 2>&1 &&
            return 0
        sleep 0.1
    done
    fail "sway answers no messages: $(cat "$WORK/swaymsg.log" 2>/dev/null)"
}

sway_do() { as_user swaymsg "$@" >/dev/null || fail "swaymsg $* failed"; }

# The program as the user, in the background; its errors in $WORK/stderr.
start_snowsaver() {
    user_command
    "${USER_COMMAND[@]}" "$SNOWSAVER" "$@" 2>"$WORK/stderr" &
    SAVER=$!
    STARTED=$(date +%s%N)
}

# One output's picture.
shot() { # output file
    rm -f "$WORK/home/shot.png"
    as_user grim -o "$1" "$WORK/home/shot.png" 2>/dev/null && mv "$WORK/home/shot.png" "$2"
}

colours() { convert "$1" -format '%k' info:; }
differing_pixels() { compare -metric AE "$1" "$2" null: 2>&1 | cut -d' ' -f1; }

# The snow and the scene on an output: once the scene shows, two pictures taken apart differ.
expect_moving_scene() { # output
    local n=0 _
    for _ in $(seq 100); do
        expect_running "before its scene showed on $1"
        shot "$1" "$WORK/$1-a.png" && n=$(colours "$WORK/$1-a.png")
        [ "$n" -gt 1000 ] && break
        sleep 0.2
    done
    [ "$n" -gt 1000 ] || fail "$1: only $n colours: no scene"
    sleep 0.4
    shot "$1" "$WORK/$1-b.png" || fail "$1: no second picture"
    n=$(differing_pixels "$WORK/$1-a.png" "$WORK/$1-b.png")
    [ "$n" -gt 100 ] || fail "$1: only $n pixels changed: the snow does not move"
}

# Sleeps until the grace period after the start is over, with a margin.
after_grace() {
    local now
    now=$(date +%s%N)
    local left=$(((STARTED + 3000000000 - now) / 1000000))
    [ "$left" -gt 0 ] && sleep "$(printf '%d.%03d' $((left / 1000)) $((left % 1000)))"
}

# Fails unless the program ends within the tenths given with the code given.
expect_ended_with() { # tenths code what
    expect_end "$1" "$3"
    [ "$CODE" = "$2" ] || fail "exit code $CODE after $3$(stderr_tail)"
}
