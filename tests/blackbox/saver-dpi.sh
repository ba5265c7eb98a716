#!/usr/bin/env bash
# The settings dialog at 192 and 144 DPI. Wine takes the DPI from the registry value
# LogPixels, read as a program starts; a prefix of this test's own holds it, so that no other
# test meets it. The layout fixture checks the dialog from inside; the program's own dialog
# (/C) must come up half as large again at 144 DPI (at 192 it would not fit this screen).
set -u
LAYOUT="$3"
source "$(dirname "${BASH_SOURCE[0]}")/saver-lib.sh" "$@"

own_prefix

for dpi in 192 144; do
    set_dpi "$dpi"
    out=$("$WINE_RUN" "$LAYOUT" "$dpi" 2>&1) || fail "layout at $dpi DPI: $out"
    echo "$dpi DPI: $out"
done

# The program itself, at 144 DPI: a client area of 675 x 576 inside its border.
start_program /C
wait_dialog "at 144 DPI"
wait_border "$DIALOG" 675 576
[ "$WIDTH" -gt 675 ] && [ "$WIDTH" -lt 720 ] && [ "$HEIGHT" -gt 576 ] && [ "$HEIGHT" -lt 660 ] ||
    fail "the dialog is ${WIDTH}x${HEIGHT} at 144 DPI"
# A key goes to the window in front, which a dialog just shown need not be yet: a click on its
# caption brings it there first, as a user's would.
xdotool mousemove $((X + WIDTH / 2)) $((Y + 4)) click 1
xdotool key alt+F4
expect_end 20 "after alt+F4 in the dialog at 144 DPI"
echo "the dialog at 192 and 144 DPI lies inside its window without overlaps, in a DPI-aware" \
    "process; the program's own dialog is half as large again at 144 DPI"
