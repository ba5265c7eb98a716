#!/usr/bin/env bash
# The settings dialog as the desktop opens it: no switch, /C, /c:1234 or an unknown one.
# Closing it stores nothing; a count typed in and "Save Settings" pressed is stored.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/saver-lib.sh" "$@"

DIALOG=""
CLIENT_X=0
CLIENT_Y=0

start_dialog() { # arguments...
    start_program "$@"
    wait_dialog "for '$*'"
    # Its client area is 450 x 384 inside a border of equal width left, right and below,
    # with the caption above.
    wait_border "$DIALOG" 450 384
    [ "$WIDTH" -gt 450 ] || fail "the dialog for '$*' has no border (${WIDTH}x${HEIGHT})"
    local border=$(((WIDTH - 450) / 2))
    CLIENT_X=$((X + border))
    CLIENT_Y=$((Y + HEIGHT - 384 - border))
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

click_at() { # x y within the client area
    xdotool mousemove $((CLIENT_X + $1)) $((CLIENT_Y + $2)) click 1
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
click_at 160 138 # the count field
xdotool key End BackSpace BackSpace BackSpace BackSpace BackSpace
xdotool type --delay 50 2500
sleep 0.2
click_at $((168 + 56)) $((312 + 16)) # "Save Settings"
expect_end 20 "after Save Settings"
[ "$CODE" -eq 0 ] || fail "exit code $CODE after Save Settings"
[ "$(stored snowCount)" = 2500 ] || fail "snowCount stored as '$(stored snowCount)', typed 2500"
[ "$(stored scene)" = default ] || fail "scene stored as '$(stored scene)'"

echo "the dialog opens for no switch, /C, /c:1234 and -x and closes storing nothing;" \
    "a second one ends at once; a typed count is stored by Save Settings"
