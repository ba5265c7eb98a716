#!/usr/bin/env bash
# The preview and password-change modes as the desktop starts them: /p puts the preview's
# window into a host window of ours until that is hidden or destroyed; /p with no number is
# an error box and a failed end; /a hands the system's change-password library the parent.
set -u
HOST_EXE="$3"
PASSWORD_CHANGE="$4"
source "$(dirname "${BASH_SOURCE[0]}")/saver-lib.sh" "$@"

SYSTEM_MPR=""
cleanup_modes() {
    if [ -n "$SYSTEM_MPR" ]; then
        if [ -f "$WORK/mpr.dll" ]; then
            cp "$WORK/mpr.dll" "$SYSTEM_MPR"
        else
            rm -f "$SYSTEM_MPR"
        fi
    fi
    cleanup
}
trap cleanup_modes EXIT

# ImageMagick's policy here does not let it read pipes: files only.
pixels_differing() { # a.png b.png
    compare -metric AE -fuzz 2% "$1" "$2" null: 2>&1 | awk '{ print $1 }'
}

# --- /p HWND ---------------------------------------------------------------------------
# A host window that goes once the script has looked (hidden, or destroyed with "destroy"),
# and the preview given its handle in decimal, or in hexadecimal after a '$' with "hex". The
# host waits for the script, not for a clock, so a slow machine cannot hide it early. Wine
# shows nothing that one process paints into another's window, so the banner's pixels are
# read back by the Windows tests, with a host in their own process; here the preview's
# window is found in the host, and the screen around the host must not change.
preview() { # hide|destroy decimal|hex
    rm -f "$WORK/host-go"
    start_helper HOST "$WINE_RUN" "$HOST_EXE" --until "Z:$WORK/host-go" "$1" >"$WORK/host.txt"
    local _
    for _ in $(seq 100); do
        [ -s "$WORK/host.txt" ] && break
        sleep 0.1
    done
    local decimal handle
    decimal=$(tr -d '\r\n' <"$WORK/host.txt")
    [[ "$decimal" =~ ^[0-9]+$ ]] || fail "the host window told no handle ('$decimal')"
    handle=$decimal
    [ "$2" = hex ] && handle=$(printf '$%X' "$decimal")
    local host_window
    host_window=$(xdotool search --onlyvisible --name '^Nivora preview host$' 2>/dev/null |
        head -n 1)
    [ -n "$host_window" ] || fail "no host window on the screen"
    eval "$(xdotool getwindowgeometry --shell "$host_window")"
    local around="$((WIDTH + 200))x$((HEIGHT + 200))+$((X - 100))+$((Y - 100))"
    shot "$WORK/before.png"

    start_program /p "$handle"
    local children=""
    for _ in $(seq 50); do
        kill -0 "$SAVER" 2>/dev/null || ended_early "before it took its place (/p $handle)"
        children=$("$WINE_RUN" "$HOST_EXE" --children "$decimal" | tr -d '\r')
        [ -n "$children" ] && break
        sleep 0.1
    done
    [ "$children" = "NivoraPreview 0 0 $WIDTH $HEIGHT other" ] ||
        fail "/p $handle: the host's children are '$children'"
    sleep 0.3
    shot "$WORK/preview.png"
    convert "$WORK/before.png" -crop "$around" +repage -fill black \
        -draw "rectangle 100,100 $((WIDTH + 99)),$((HEIGHT + 99))" "$WORK/around-before.png"
    convert "$WORK/preview.png" -crop "$around" +repage -fill black \
        -draw "rectangle 100,100 $((WIDTH + 99)),$((HEIGHT + 99))" "$WORK/around-after.png"
    [ "$(pixels_differing "$WORK/around-before.png" "$WORK/around-after.png")" = 0 ] ||
        fail "/p $handle: the screen around the host changed"
    xdotool search --onlyvisible --name '^Nivora Screensaver' >/dev/null 2>&1 &&
        fail "/p $handle: the preview shows a window of its own"
    kill -0 "$SAVER" 2>/dev/null || ended_early "while its host was shown (/p $handle)"
    touch "$WORK/host-go"

    for _ in $(seq 100); do
        xdotool search --onlyvisible --name '^Nivora preview host$' >/dev/null 2>&1 || break
        sleep 0.05
    done
    xdotool search --onlyvisible --name '^Nivora preview host$' >/dev/null 2>&1 &&
        fail "the host window did not go"
    expect_end 10 "within a second of its host window going ($1)"
    [ "$CODE" -eq 0 ] || fail "/p $handle: exit code $CODE$(stderr_tail)"
    wait "$HOST"
    HOST=""
}
preview hide decimal
preview destroy hex

# --- /p with no number, or none at all ------------------------------------------------
for handle in abc ""; do
    # shellcheck disable=SC2086 # no second argument at all for the bare switch
    start_program /p $handle
    box=""
    for _ in $(seq 100); do
        kill -0 "$SAVER" 2>/dev/null || ended_early "before its error box showed (/p '$handle')"
        box=$(xdotool search --onlyvisible --name '^Nivora Screensaver$' 2>/dev/null | head -n 1)
        [ -n "$box" ] && break
        sleep 0.1
    done
    [ -n "$box" ] || fail "/p '$handle': no error box"
    text=$("$WINE_RUN" "$HOST_EXE" --text "Nivora Screensaver" | tr -d '\r')
    [ "$text" = "'$handle' is not a valid integer value" ] ||
        fail "/p '$handle': the error box says '$text'"
    kill -0 "$SAVER" 2>/dev/null || ended_early "before the box was answered (/p '$handle')"
    xdotool key Return
    expect_end 20 "when its error box was answered"
    [ "$CODE" -ne 0 ] || fail "/p '$handle' ended with exit code 0"
done

# --- /a [HWND] ---------------------------------------------------------------------------
# Our library in place of the system's MPR.DLL, loaded instead of Wine's own for the saver
# alone: the other programs here keep the real one.
system=$("$WINE_RUN" winepath -u 'C:\windows\system32' 2>/dev/null | tr -d '\r')
SYSTEM_MPR=$(find "$system/" -maxdepth 1 -iname mpr.dll | head -n 1)
[ -n "$SYSTEM_MPR" ] || SYSTEM_MPR="$system/mpr.dll"
[ -f "$SYSTEM_MPR" ] && cp "$SYSTEM_MPR" "$WORK/mpr.dll"
cp "$PASSWORD_CHANGE" "$SYSTEM_MPR" || fail "cannot place the password library"
sed 's/^export WINEDLLOVERRIDES=.*/export WINEDLLOVERRIDES="mscoree,mshtml=;mpr=n"/' \
    "$WINE_RUN" >"$WORK/wine-run-mpr"
record="$WORK/record.txt"
export NIVORA_PASSWORD_RECORD="Z:${record//\//\\}"
for case in "1234:1234" ":0" "abc:0"; do
    parent=${case%%:*}
    rm -f "$record"
    # shellcheck disable=SC2086 # no second argument for the bare switch
    sh "$WORK/wine-run-mpr" "$SCR" /a $parent 2>"$WORK/stderr" &
    SAVER=$!
    expect_end 100 "after changing the password (/a $parent)"
    [ "$CODE" -eq 0 ] || fail "/a $parent ended with exit code $CODE$(stderr_tail)"
    [ -f "$record" ] || fail "/a $parent did not call the password library"
    read -r provider owner _ <"$record"
    [ "$provider" = SCRSAVE ] || fail "/a $parent: provider '$provider'"
    [ "$owner" = "${case#*:}" ] || fail "/a $parent: parent window $owner"
done
xdotool search --onlyvisible --name '^Nivora Screensaver' >/dev/null 2>&1 &&
    fail "the password change left a window of ours"

echo "/p puts its window into the host (handle in decimal or \$hex) and ends when the host" \
    "is hidden or destroyed; /p abc and a bare /p show the conversion error and fail;" \
    "/a hands SCRSAVE and the parent to MPR.DLL"
