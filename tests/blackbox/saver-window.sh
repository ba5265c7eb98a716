#!/usr/bin/env bash
# The .scr as a user meets it: /S covers the screen with the credit strip over the scene and
# moving snow; mouse movement in the first two seconds does not end it, a key press does.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/saver-lib.sh" "$@"

settings
start_saver
read -r screen_w screen_h < <(screen_size)
expect_covers "$screen_w" "$screen_h" screen

# Within the grace period: movement over the animation is not an end.
for point in "300 300" "320 310" "340 330" "600 500"; do
    xdotool mousemove $point
    sleep 0.1
done
kill -0 "$SAVER" 2>/dev/null || fail "mouse movement in the first two seconds ended the saver"

surface="$((screen_w - 4))x$((screen_h - 20))+0+16"
wait_scene "$WORK/a.png" "first frame"
sleep 0.3
shot "$WORK/b.png"
strip=$(ink_width "$WORK/a.png" "${screen_w}x14+0+0")
[ "$strip" -gt 100 ] || fail "no credit line in the strip at the top (ink ${strip} px wide)"
read -r r g b < <(mean_rgb "$WORK/a.png" "$surface")
[ $((r + g + b)) -gt 30 ] || fail "no scene behind the snow (mean colour $r $g $b)"
moved=$(changed_pixels "$WORK/a.png" "$WORK/b.png" "$surface")
[ "$moved" -gt 200 ] || fail "the snow does not move ($moved pixels changed)"

# The system starting the saver again while it runs: the second ends at once, the first stays.
expect_second_ends '^Nivora Screensaver - Version 2.0$' /S /S
expect_running "when a second /S was started"

sleep 1.5 # past the grace period; keys end it
end_saver_by_key
echo "covers the ${screen_w}x${screen_h} screen, strip ${strip} px of ink, scene $r $g $b," \
    "$moved pixels of moving snow, a second /S ended at once, ended by a key"
