#!/usr/bin/env bash
# The settings dialog as the desktop opens it: no switch, /C, /c:1234 or an unknown one.
# Closing it stores nothing; a count typed in, a style chosen and "Save Settings" pressed
# are stored. Its controls are found by their captions, as a user finds them.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/saver-lib.sh" "$@"
CONTROL_PLACE="$3"

DIALOG=""
# The client area's size, as the settings' rows make it at 96 DPI.
CLIENT_WIDTH=450
CLIENT_HEIGHT=436

start_dialog() { # arguments...
    start_program "$@"
    wait_dialog "for '$*'"
    # Its client area inside a border of equal width left, right and below, with the
    # caption above.
    wait_border "$DIALOG" "$CLIENT_WIDTH" "$CLIENT_HEIGHT"
    [ "$WIDTH" -gt "$CLIENT_WIDTH" ] || fail "the dialog for '$*' has no border (${WIDTH}x${HEIGHT})"
    sleep 0.5 # let it paint and take the focus
}

stored() { # value name: its data, or nothing when it is not stored
    "$WINE_RUN" reg query 'HKCU\Software\Nivora\Settings' /v "$1" 2>/dev/null |
        awk -v name="$1" '$1 == name && $2 == "REG_SZ" { sub(/^.*REG_SZ[ \t]*/, ""); print }' |
        tr -d '\r'
}

stored_values() {
    "$WINE_RUN" reg query 'HKCU\Software\Nivora\Settings' 2>/dev/null | grep -c 'REG_SZ'
}

click_on() { # caption [next]: a click in the middle of the dialog's control of that caption,
    # or of the field it labels
    local place
    place=$("$WINE_RUN" "$CONTROL_PLACE" "Nivora Screensaver Settings" "$@" 2>/dev/null | tr -d '\r') ||
        fail "the dialog has no control captioned '$1'"
    # shellcheck disable=SC2086 # "X Y"
    xdotool mousemove $place click 1
    sleep 0.2
}

for arguments in "" "/C" "/c:1234" "-x"; do
    settings
    # shellcheck disable=SC2086 # no argument at all for the first
    start_dialog $arguments
    xdotool key alt+F4
    expect_end 20 "after alt+F4 in the dialog of '$arguments'"
    [ "$CODE" -eq 0 ] || fail "exit code $CODE after alt+F4 in the dialog of '$arguments'"
    [ "$(stored_values)" -eq 0 ] || fail "closing the dialog of '$arguments' stored settings"
done

settings
start_dialog
# A second dialog while one is open ends at once, leaving the first alone.
expect_second_ends '^Nivora Screensaver Settings$' dialog /C
kill -0 "$SAVER" 2>/dev/null || fail "the first dialog ended when a second was started"
sleep 0.3
click_on "Snow Count  (1-10000):" next # the count field
xdotool key End BackSpace BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 50 2500
sleep 0.2
click_on "Settling (lands and drifts)"
click_on "&Save Settings"
expect_end 20 "after Save Settings"
[ "$CODE" -eq 0 ] || fail "exit code $CODE after Save Settings"
[ "$(stored snowCount)" = 2500 ] || fail "snowCount stored as '$(stored snowCount)', typed 2500"
[ "$(stored scene)" = default ] || fail "scene stored as '$(stored scene)'"
[ "$(stored snowStyle)" = settling ] || fail "snowStyle stored as '$(stored snowStyle)'"

echo "the dialog opens for no switch, /C, /c:1234 and -x and closes storing nothing;" \
    "a second one ends at once; a typed count and a chosen style are stored by Save Settings"
