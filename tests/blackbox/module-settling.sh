#!/usr/bin/env bash
# The native saver's settling style in a window of its own for a minute: snow lies on the
# cabin's roof and on the ground, in the flakes' own white where the scene had none, and a
# key still ends it.
set -u
SNOWSAVER="$1"
source "$(dirname "${BASH_SOURCE[0]}")/module-lib.sh"
start_display

start_snowsaver -window -size 1366x768 -style settling
for _ in $(seq 100); do
    WINDOW=$(xdotool search --onlyvisible --name '^Nivora Screensaver$' 2>/dev/null | head -n 1)
    [ -n "$WINDOW" ] && break
    expect_running "before its window appeared"
    sleep 0.1
done
[ -n "${WINDOW:-}" ] || fail "no window appeared"
expect_moving_scene 1364x754+0+14 settling
# The cabin's roof, and the ground from the path to the fence, before the snow: the
# flakes' own white is rare there.
ROOF=300x70+410+455
GROUND=700x180+300+560
shot "$WORK/roof-before.png" "$ROOF"
shot "$WORK/ground-before.png" "$GROUND"
sleep 60
expect_running "after a minute"
shot "$WORK/roof-after.png" "$ROOF"
shot "$WORK/ground-after.png" "$GROUND"
# The flakes are 65503 (R 31, G 62, B 31 of 5-6-5): rgb(255,251,255) on the screen.
count() { colour_count "$1" 255 251 255; }
roof_before=$(count "$WORK/roof-before.png")
roof_after=$(count "$WORK/roof-after.png")
ground_before=$(count "$WORK/ground-before.png")
ground_after=$(count "$WORK/ground-after.png")
[ "$roof_after" -gt $((roof_before + 200)) ] ||
    fail "no snow lies on the roof ($roof_before, then $roof_after white pixels)"
[ "$ground_after" -gt $((ground_before + 400)) ] ||
    fail "no snow lies on the ground ($ground_before, then $ground_after white pixels)"
xdotool key --window "$WINDOW" space
expect_ended "a key"
echo "after a minute: roof $roof_before -> $roof_after, ground $ground_before ->" \
    "$ground_after pixels of snow; ended by a key"
