#!/usr/bin/env bash
# The settings dialog at 192 and 144 DPI. Wine takes the DPI from the registry value
# LogPixels, read as a program starts; a prefix of this test's own holds it, so that no other
# test meets it. The layout fixture checks the dialog from inside; the program's own dialog
# (/C) must come up half as large again at 144 DPI. On a screen of a 200 % monitor's size,
# an X server of this test's own: the dialog at 192 DPI is taller than 768 rows.
set -u
LAYOUT="$3"
source "$(dirname "${BASH_SOURCE[0]}")/saver-lib.sh" "$@"

start_own_x Xvfb -displayfd 3 -screen 0 2732x1536x24 -nolisten tcp -noreset ||
    fail "the 2732x1536 virtual X server did not start"
own_prefix

for dpi in 192 144; do
    set_dpi "$dpi"
    out=$("$WINE_RUN" "$LAYOUT" "$dpi" 2>&1) || fail "layout at $dpi DPI: $out"
    echo "$dpi DPI: $out"
done

# The program itself, at 144 DPI: a client area of 675 x 654 (450 x 436 at 96 DPI) inside
# its border.
start_program /C
wait_dialog "at 144 DPI"
wait_border "$DIALOG" 675 654
[ "$WIDTH" -gt 675 ] && [ "$WIDTH" -lt 720 ] && [ "$HEIGHT" -gt 654 ] && [ "$HEIGHT" -lt 740 ] ||
    fail "the dialog is ${WIDTH}x${HEIGHT} at 144 DPI"
# A key goes to the window in front, which a dialog just shown need not be yet: a click on its
# caption brings it there first, as a user's would.
xdotool mousemove $((X + WIDTH / 2)) $((Y + 4)) click 1
xdotool key alt+F4
expect_end 20 "after alt+F4 in the dialog at 144 DPI"
echo "the dialog at 192 and 144 DPI lies inside its window without overlaps, in a DPI-aware" \
    "process; the program's own dialog is half as large again at 144 DPI"
