#!/usr/bin/env bash
# The native saver puts only what changed on the window: over a plain red scene the window
# shows the flakes where they are now and nowhere else, however long it runs, and a window
# unmapped and mapped again shows the whole frame at once.
set -u
SNOWSAVER="$1"
source "$(dirname "${BASH_SOURCE[0]}")/module-lib.sh"
start_display

# 4 x 2 pixels of pure red (16 bits, 5-6-5), stretched over the surface.
printf 'BM\x52\x00\x00\x00\x00\x00\x00\x00\x42\x00\x00\x00\x28\x00\x00\x00\x04\x00\x00\x00\x02\x00\x00\x00\x01\x00\x10\x00\x03\x00\x00\x00\x10\x00\x00\x00\x13\x0b\x00\x00\x13\x0b\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xf8\x00\x00\xe0\x07\x00\x00\x1f\x00\x00\x00\x00\xf8\x00\xf8\x00\xf8\x00\xf8\x00\xf8\x00\xf8\x00\xf8\x00\xf8' \
    >"$WORK/red.bmp"
start_snowsaver -window -geometry 1366x768+0+0 -scene "$WORK/red.bmp"
# The surface: 1364 columns, a multiple of 4.
AREA=1364x754+0+14
PIXELS=$((1364 * 754))

# Pixels of the surface that are not the scene's red: the flakes of one frame. A flake shows
# 1 to 6 pixels, 2.1 on average: 700 of them near 1500, never 2100 but by a wild chance.
not_red() { # file
    printf '%.0f' "$(convert "$1" -fill white +opaque 'rgb(255,0,0)' -fill black \
        -opaque 'rgb(255,0,0)' -format '%[fx:mean*w*h]' info:)"
}
expect_flakes_only() { # file when
    local n
    n=$(not_red "$1")
    [ "$n" -gt 20 ] || fail "$2: only $n pixels of snow"
    [ "$n" -le $((700 * 3)) ] || fail "$2: $n pixels are not the scene: the window keeps old flakes"
}

n=$PIXELS
for _ in $(seq 100); do
    expect_running "before its scene showed"
    shot "$WORK/start.png" "$AREA"
    n=$(not_red "$WORK/start.png")
    [ "$n" -lt $((PIXELS / 2)) ] && break
    sleep 0.2
done
[ "$n" -lt $((PIXELS / 2)) ] || fail "the red scene does not show"
sleep 1
shot "$WORK/later.png" "$AREA"
expect_flakes_only "$WORK/later.png" "after a second"
sleep 3
shot "$WORK/much-later.png" "$AREA"
expect_flakes_only "$WORK/much-later.png" "after four seconds"
[ "$(differing_pixels "$WORK/later.png" "$WORK/much-later.png")" -gt 20 ] ||
    fail "the snow does not move"

# Unmapped, the window loses its pixels; mapped again, it must get the whole frame.
WINDOW=$(xdotool search --onlyvisible --name '^Nivora Screensaver$' 2>/dev/null | head -n 1)
[ -n "$WINDOW" ] || fail "no window"
xdotool windowunmap --sync "$WINDOW"
sleep 0.3
xdotool windowmap --sync "$WINDOW"
sleep 0.5
expect_running "after its window was mapped again"
shot "$WORK/mapped.png" "$AREA"
expect_flakes_only "$WORK/mapped.png" "mapped again"
shot "$WORK/credit.png" 1366x14+0+0
[ "$(colours "$WORK/credit.png")" -gt 5 ] || fail "no credit line after the window was mapped again"
echo "PASS"
