#!/usr/bin/env bash
# What the stored settings do to the running saver: the number of flakes, a count that is
# no number, the user's own picture, and one that is no picture.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/saver-lib.sh" "$@"

read -r screen_w screen_h < <(screen_size)
surface="$((screen_w - 4))x$((screen_h - 20))+0+16"
strip="${screen_w}x14+0+0"

# Runs the saver with the given settings; sets SNOW (moving pixels), STRIP (ink width of the
# credit line) and RGB (mean colour of the surface).
observe() {
    settings "$@"
    start_saver
    expect_covers "$screen_w" "$screen_h" "screen (settings: $*)"
    wait_scene "$WORK/a.png" "settings: $*"
    # The most that moves between two screenshots, over a few pairs, once the scene shows:
    # the first frames of a freshly started Wine may come late.
    SNOW=0
    local pair moved
    for pair in 1 2 3; do
        sleep 0.4
        shot "$WORK/a.png"
        sleep 0.3
        shot "$WORK/b.png"
        moved=$(changed_pixels "$WORK/a.png" "$WORK/b.png" "$surface")
        [ "$moved" -gt "$SNOW" ] && SNOW=$moved
    done
    expect_running "(settings: $*)"
    STRIP=$(ink_width "$WORK/a.png" "$strip")
    RGB=$(mean_rgb "$WORK/a.png" "$surface")
    end_saver_by_key
}

observe
default_snow=$SNOW default_strip=$STRIP
observe snowCount=0
[ "$SNOW" -eq 0 ] || fail "snowCount 0: $SNOW pixels still move"
observe snowCount=5000
many_snow=$SNOW
[ "$SNOW" -gt $((default_snow * 3)) ] || fail "snowCount 5000: $SNOW moving pixels, 700 gave $default_snow"
observe snowCount=lots
[ "$STRIP" -gt "$default_strip" ] || fail "a count that is no number adds no error text"
[ "$SNOW" -gt $((default_snow / 2)) ] && [ "$SNOW" -lt $((default_snow * 2)) ] ||
    fail "a count that is no number: $SNOW moving pixels, 700 gave $default_snow"

convert -size 64x48 xc:'rgb(220,20,20)' "BMP3:$WORK/red.bmp"
observe scene=custom "sceneimg=Z:${WORK//\//\\}\\red.bmp"
read -r r g b <<<"$RGB"
[ "$r" -gt 150 ] && [ "$g" -lt 80 ] || fail "the user's red picture does not fill the surface ($RGB)"
[ "$STRIP" -eq "$default_strip" ] || fail "a good picture changed the credit line"

echo "this is no picture" >"$WORK/broken.bmp"
observe scene=custom "sceneimg=Z:${WORK//\//\\}\\broken.bmp"
[ "$STRIP" -ne "$default_strip" ] || fail "a broken picture shows no error text"
read -r r g b <<<"$RGB"
[ "$r" -lt 150 ] || fail "a broken picture left no scene ($RGB)"

echo "700 flakes move $default_snow px, 0 none, 5000 $many_snow px; bad count and broken" \
    "picture reported in the credit line; the user's picture fills the surface"
