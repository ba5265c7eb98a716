# Shared by the .scr's black-box scripts, over blackbox-lib.sh: start the saver, find its
# window, read the screen. Needs DISPLAY and the Wine environment. Sourced with the script's
# arguments, whose first two are every script's: the .scr and the build tree's Wine runner.
SCR="$1"
WINE_RUN="$2"
source "$(dirname "${BASH_SOURCE[0]}")/blackbox-lib.sh"
WINDOW=""
OWN_PREFIX=""

# Besides what end_all ends: the server of a prefix of the script's own, before the work
# folder that holds the prefix goes.
cleanup() {
    [ -n "$OWN_PREFIX" ] && WINEPREFIX="$OWN_PREFIX" wineserver -k 2>/dev/null
    end_all
}

# A prefix of the script's own, copied from the build tree's template, for what no other test
# may meet: a DPI, a driver's option. The build tree's Wine runner uses it from then on.
own_prefix() {
    local template
    template="$(dirname "$WINE_RUN")/wine/template"
    [ -d "$template" ] || fail "no prefix template at $template"
    cp -a "$template" "$WORK/prefix"
    OWN_PREFIX="$WORK/prefix"
    export NIVORA_WINEPREFIX="$OWN_PREFIX"
}

# The DPI Wine reports to programs started from now on: it reads LogPixels as one starts.
set_dpi() { # dpi
    local key
    for key in 'HKCU\Control Panel\Desktop' \
        'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
        "$WINE_RUN" reg add "$key" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 ||
            fail "cannot store LogPixels=$1"
    done
}

settings() { # name=value... ; no arguments: nothing stored
    "$WINE_RUN" reg delete 'HKCU\Software\Nivora' /f >/dev/null 2>&1
    local pair out
    for pair in "$@"; do
        out=$("$WINE_RUN" reg add 'HKCU\Software\Nivora\Settings' /v "${pair%%=*}" \
            /d "${pair#*=}" /f 2>&1) || fail "cannot store $pair (code $?): $out"
    done
}

# The program with the given arguments, in the background. What it and Wine say goes to
# $WORK/stderr, Wine's errors included (a window or box it could not make): an early end
# is then told with its cause.
start_program() { # arguments...
    WINEDEBUG="${WINEDEBUG:--all},err+all" "$WINE_RUN" "$SCR" "$@" 2>"$WORK/stderr" &
    SAVER=$!
}

start_saver() {
    # The pointer rests over the snow, where a real move ends the saver once its grace
    # period is over: resting there must not.
    local w h
    read -r w h < <(screen_size)
    xdotool mousemove $((w / 2)) $((h / 2))
    start_program /S
    WINDOW=""
    local _
    for _ in $(seq 100); do
        # Only once shown: the window exists, small and hidden, from the saver's creation on.
        WINDOW=$(xdotool search --onlyvisible --name '^Nivora Screensaver - Version 2.0$' \
            2>/dev/null | head -n 1)
        [ -n "$WINDOW" ] && return 0
        kill -0 "$SAVER" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$SAVER" 2>/dev/null || ended_early "before its window appeared"
    fail "no saver window appeared within ten seconds"
}

# The window is placed over the desktop when it is first activated, just after it shows:
# waits up to three seconds for it to cover width x height from the origin.
expect_covers() { # width height what-it-covers
    local _
    for _ in $(seq 30); do
        eval "$(xdotool getwindowgeometry --shell "$WINDOW")"
        [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ] && [ "$X" = 0 ] && [ "$Y" = 0 ] && return 0
        sleep 0.1
    done
    fail "window ${WIDTH}x${HEIGHT}+${X}+${Y} does not cover the $1x$2 $3"
}

# Ends the saver with a key press; fails unless it is gone within a second with exit code 0.
end_saver_by_key() { # [what the run was]
    # A real key press to the focused saver: Wine may ignore keys sent to a window directly.
    xdotool windowfocus "$WINDOW" 2>/dev/null
    xdotool key space
    expect_end 10 "within a second of a key press${1:+ ($1)}"
    [ "$CODE" -eq 0 ] || fail "exit code $CODE after a key press$(stderr_tail)"
}

# Starts the .scr a second time while the first runs: it must end at once with code 0,
# leaving only the first one's window with that title.
expect_second_ends() { # title-pattern what arguments...
    local title="$1" what="$2" second _
    shift 2
    "$WINE_RUN" "$SCR" "$@" &
    second=$!
    for _ in $(seq 50); do
        kill -0 "$second" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$second" 2>/dev/null && { kill "$second"; fail "a second $what did not end at once"; }
    wait "$second" || fail "a second $what ended with code $?"
    [ "$(xdotool search --onlyvisible --name "$title" | wc -l)" = 1 ] ||
        fail "a second $what showed a window of its own"
}

# The settings dialog's window, in DIALOG, once it exists; fails if the program ends first.
wait_dialog() { # what the run is
    DIALOG=""
    local _
    for _ in $(seq 100); do
        kill -0 "$SAVER" 2>/dev/null || ended_early "before its dialog showed ($1)"
        DIALOG=$(xdotool search --name '^Nivora Screensaver Settings$' 2>/dev/null | head -n 1)
        [ -n "$DIALOG" ] && return 0
        sleep 0.1
    done
    fail "no settings dialog ($1)"
}

# A window takes its border once it exists: waits up to five seconds for it to be larger than
# a client area of the size given. X, Y, WIDTH and HEIGHT hold its geometry afterwards.
wait_border() { # window width height
    local _
    for _ in $(seq 50); do
        eval "$(xdotool getwindowgeometry --shell "$1")"
        [ "$WIDTH" -gt "$2" ] && [ "$HEIGHT" -gt "$3" ] && return 0
        sleep 0.1
    done
    return 1
}

screen_size() {
    xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }'
}

# Differing pixels of two screenshots inside a region (WxH+X+Y).
changed_pixels() { # a b region
    convert "$1" -crop "$3" +repage "$WORK/changed-a.png"
    convert "$2" -crop "$3" +repage "$WORK/changed-b.png"
    compare -metric AE -fuzz 3% "$WORK/changed-a.png" "$WORK/changed-b.png" null: 2>&1 |
        awk 'NR == 1 { print int($1) }'
}

# Width of the bright ink in a region, 0 when there is none.
ink_width() { # shot region
    local box
    box=$(convert "$1" -crop "$2" +repage -colorspace gray -threshold 25% -format '%@' info: 2>/dev/null)
    case "$box" in
    0x0* | "") echo 0 ;;
    *) echo "${box%%x*}" ;;
    esac
}

mean_rgb() { # shot region: mean red, green, blue in 0..255
    convert "$1" -crop "$2" +repage -format '%[fx:int(255*mean.r)] %[fx:int(255*mean.g)] %[fx:int(255*mean.b)]' info:
}

# The stand-in taskbar (slow to answer), started and shown; sets TASKBAR, which cleanup ends.
start_taskbar() { # program
    start_helper TASKBAR "$WINE_RUN" "$1" >"$WORK/taskbar.txt"
    wait_for_word "$WORK/taskbar.txt" ready
    wait_taskbar 1 50 || fail "the stand-in taskbar did not show"
}

taskbar_visible() {
    xdotool search --onlyvisible --name '^Nivora test taskbar$' >/dev/null 2>&1
}

# Waits up to the tenths of a second given for the taskbar to be shown (1) or hidden (0).
wait_taskbar() { # 1|0 tenths
    local _
    for _ in $(seq "$2"); do
        if taskbar_visible; then [ "$1" = 1 ] && return 0; else [ "$1" = 0 ] && return 0; fi
        sleep 0.1
    done
    return 1
}

# The first frame follows the window's placing: waits up to three seconds for the scene
# (anything but black) on the surface below the credit line; the last screenshot stays in
# the file given and its mean colour in RGB. A busy machine can be slow to the first frame, and a
# picture taken before it is no picture of the snow.
wait_scene() { # shot what-the-run-is
    local w h r g b _
    read -r w h < <(screen_size)
    for _ in $(seq 30); do
        shot "$1"
        read -r r g b < <(mean_rgb "$1" "$((w - 4))x$((h - 20))+0+16")
        RGB="$r $g $b"
        [ $((r + g + b)) -gt 30 ] && return 0
        sleep 0.1
    done
    fail "no scene behind the snow ($2: mean colour $RGB)"
}

# /S as the desktop starts the selected saver, from the path given (SCRNSAVE.EXE's value):
# the screen covered, the scene behind moving snow; ended by a key. Prints what it saw.
expect_saver_runs_from() { # windows-path what
    local scr="$SCR" w h r g b moved
    SCR="$1"
    start_saver
    SCR="$scr"
    read -r w h < <(screen_size)
    expect_covers "$w" "$h" "screen ($2)"
    wait_scene "$WORK/run-a.png" "$2"
    read -r r g b <<<"$RGB"
    sleep 0.3
    shot "$WORK/run-b.png"
    moved=$(changed_pixels "$WORK/run-a.png" "$WORK/run-b.png" "$((w - 4))x$((h - 20))+0+16")
    [ "$moved" -gt 200 ] || fail "the snow does not move ($2: $moved pixels changed)"
    sleep 1.5 # past the grace period; keys end it
    end_saver_by_key "$2"
    echo "$2: /S covers the screen, scene $r $g $b, $moved pixels of moving snow"
}
