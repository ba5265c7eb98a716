# Shared by every black-box script, through saver-lib.sh and module-lib.sh: a work folder,
# the program under test ($SAVER, its stderr in $WORK/stderr) and the helper programs beside
# it, all ended when the script exits; failing with what the program said; screenshots; an X
# server of the script's own.
WORK=$(mktemp -d)
SAVER=""
HELPERS=()
OWN_X=""

# Ends the program and the helpers that still run, then an X server of the script's own, and
# removes the work folder.
end_all() {
    local name
    for name in SAVER "${HELPERS[@]}"; do
        [ -n "${!name}" ] && kill "${!name}" 2>/dev/null
    done
    [ -n "$OWN_X" ] && kill "$OWN_X" 2>/dev/null && wait "$OWN_X" 2>/dev/null
    rm -rf "$WORK"
}
# What the scripts' own exit traps call too; a library with more to end defines its own.
cleanup() { end_all; }
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    # The screen as it was, for whoever looks into the failure.
    [ -n "${NIVORA_FAILED_SHOTS:-}" ] && mkdir -p "$NIVORA_FAILED_SHOTS" &&
        cp "$WORK"/*.png "$NIVORA_FAILED_SHOTS"/ 2>/dev/null
    exit 1
}

# Starts a program beside the one under test, in the background with the caller's
# redirections; its process id goes into the variable named, and the exit ends it while that
# is set. A script that ends it itself empties the variable.
start_helper() { # variable command...
    "${@:2}" &
    printf -v "$1" '%s' "$!"
    [[ " ${HELPERS[*]} " == *" $1 "* ]] || HELPERS+=("$1")
}

# Waits up to ten seconds for a helper program to print WORD into FILE.
wait_for_word() { # file word
    local _
    for _ in $(seq 100); do
        grep -q "$2" "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    fail "no '$2' from a helper program"
}

# The last lines the program wrote to stderr, for a failure that shows why it ended.
stderr_tail() {
    if [ -s "$WORK/stderr" ]; then
        printf '\n--- the end of its stderr:\n%s' "$(tail -n 20 "$WORK/stderr")"
    else
        printf '; it wrote nothing to stderr'
    fi
}

# Fails, with the program's exit code and the end of its stderr, once it has ended.
ended_early() { # what it was waiting for
    wait "$SAVER"
    local code=$?
    SAVER=""
    fail "the program ended $1: exit code $code$(stderr_tail)"
}

# Fails as ended_early does when the program is no longer running. A script whose program
# another starts (the daemon) defines its own.
expect_running() { # when
    [ -z "$SAVER" ] || kill -0 "$SAVER" 2>/dev/null || ended_early "by itself $1"
}

# Fails unless the program is gone within the tenths of a second given; sets CODE.
expect_end() { # tenths what
    local _
    for _ in $(seq "$1"); do
        kill -0 "$SAVER" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$SAVER" 2>/dev/null && fail "the program did not end $2"
    wait "$SAVER"
    # shellcheck disable=SC2034 # for the caller
    CODE=$?
    SAVER=""
}

shot() { # file [geometry]
    import -window root ${2:+-crop "$2"} "$1" 2>/dev/null || fail "cannot read the screen"
}

# How many pixels of an area are near the colour: "count" of rgb(r,g,b) within fuzz.
colour_count() { # file r g b
    convert "$1" -fill black +opaque "rgb($2,$3,$4)" -fill white -opaque "rgb($2,$3,$4)" \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}

# The settling style over the built-in scene at 1366 x 768, for a minute from now: snow
# comes to lie on the cabin's roof and on the ground from the path to the fence, in the
# flakes' own white, which is rare there before. SETTLED says how much.
expect_snow_settles() {
    local roof=300x70+410+455 ground=700x180+300+560 roof_before roof_after ground_before \
        ground_after
    shot "$WORK/roof-before.png" "$roof"
    shot "$WORK/ground-before.png" "$ground"
    sleep 60
    expect_running "after a minute"
    shot "$WORK/roof-after.png" "$roof"
    shot "$WORK/ground-after.png" "$ground"
    # The flakes are 65503 (R 31, G 62, B 31 of 5-6-5): rgb(255,251,255) on the screen.
    roof_before=$(colour_count "$WORK/roof-before.png" 255 251 255)
    roof_after=$(colour_count "$WORK/roof-after.png" 255 251 255)
    ground_before=$(colour_count "$WORK/ground-before.png" 255 251 255)
    ground_after=$(colour_count "$WORK/ground-after.png" 255 251 255)
    [ "$roof_after" -gt $((roof_before + 200)) ] ||
        fail "no snow lies on the roof ($roof_before, then $roof_after white pixels)"
    [ "$ground_after" -gt $((ground_before + 400)) ] ||
        fail "no snow lies on the ground ($ground_before, then $ground_after white pixels)"
    SETTLED="roof $roof_before -> $roof_after, ground $ground_before -> $ground_after pixels of snow"
}

# An X server of the script's own: the command given, which writes its display number to
# descriptor 3. DISPLAY names it afterwards; false if it gave no number within ten seconds.
start_own_x() { # command...
    "$@" 3>"$WORK/display" >/dev/null 2>&1 &
    OWN_X=$!
    local _
    for _ in $(seq 100); do
        [ -s "$WORK/display" ] && break
        kill -0 "$OWN_X" 2>/dev/null || break
        sleep 0.1
    done
    [ -s "$WORK/display" ] || return 1
    export DISPLAY=":$(tr -d '\n' <"$WORK/display")"
}

# An X server of the script's own with the dummy video driver, which has monitors (RandR
# outputs) and a screen that RandR can grow, as a virtual framebuffer server has not. Its
# device, monitor and screen sections come on stdin; nothing else configures it.
start_dummy_x() {
    mkdir -p "$WORK/xorg.conf.d"
    echo "# only xorg.conf" >"$WORK/xorg.conf.d/00-none.conf"
    {
        cat <<'CONF'
Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "AutoAddGPU" "false"
    Option "DontVTSwitch" "true"
EndSection
CONF
        cat
    } >"$WORK/xorg.conf"
    start_own_x Xorg -displayfd 3 -config "$WORK/xorg.conf" -configdir "$WORK/xorg.conf.d" \
        -logfile "$WORK/Xorg.log" -noreset -nolisten tcp -ac ||
        fail "the X server with the dummy driver did not start: $(grep -m 3 '(EE)' "$WORK/Xorg.log" 2>/dev/null)"
}
