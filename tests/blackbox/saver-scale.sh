#!/usr/bin/env bash
# The .scr on a 3840 x 2160 screen at 200 % (LogPixels 192), on a virtual X server of this
# test's own: the snow is drawn in 2 x 2 blocks, the credit line is twice as tall with its
# text drawn larger and smooth, the snow moves, and a mouse move past the grace period ends it.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/saver-lib.sh" "$@"

start_own_x Xvfb -displayfd 3 -screen 0 3840x2160x24 -nolisten tcp -noreset ||
    fail "the 3840x2160 virtual X server did not start"
# At 192 DPI, in a prefix of this test's own.
own_prefix
set_dpi 192

settings
start_saver
expect_covers 3840 2160 screen

# The first frame stretches the scene over 8 million pixels: wait for it.
for _ in $(seq 50); do
    shot "$WORK/a.png"
    read -r r g b < <(mean_rgb "$WORK/a.png" "3840x2132+0+28")
    [ $((r + g + b)) -gt 30 ] && break
    kill -0 "$SAVER" 2>/dev/null || ended_early "before its first frame"
    sleep 0.2
done
[ $((r + g + b)) -gt 30 ] || fail "no scene behind the snow within ten seconds ($r $g $b)"
sleep 0.3
shot "$WORK/a.png"
sleep 0.3
shot "$WORK/b.png"

# The credit line: 28 rows, its ink taller than the 14 rows of a 96-DPI line, with the grey
# levels of smoothed text.
box=$(convert "$WORK/a.png" -crop 3840x28+0+0 +repage -colorspace gray -threshold 25% \
    -format '%@' info: 2>/dev/null)
ink_w=${box%%x*}
ink_h=${box#*x}
ink_h=${ink_h%%+*}
[ "${ink_w:-0}" -gt 400 ] 2>/dev/null || fail "no credit line at the top ($box)"
[ "$ink_h" -ge 13 ] && [ "$ink_h" -le 28 ] ||
    fail "the credit line's text is $ink_h rows tall, not twice a 96-DPI line's ($box)"
levels=$(convert "$WORK/a.png" -crop 3840x28+0+0 +repage -colorspace gray -format '%k' info:)
[ "$levels" -ge 6 ] || fail "the credit line's text is not smooth ($levels grey levels)"

# The snow: what moved between the shots, on the surface below the credit line (less its
# last row and column, which a flake's pixel never reaches). Halved with a box filter, a 2 x 2
# block aligned to the surface is a whole pixel; a part of one is grey. Where the snowy ground
# has pixels of the snow's own colour, a block can look partial: a few in a hundred may.
surface="3838x2130+0+28"
moved=$(changed_pixels "$WORK/a.png" "$WORK/b.png" "$surface")
[ "$moved" -gt 800 ] || fail "the snow does not move ($moved pixels changed)"
convert "$WORK/changed-a.png" "$WORK/changed-b.png" -compose difference -composite \
    -colorspace gray -threshold 0 -scale 50% "$WORK/blocks.png"
count_white() { # image threshold
    convert "$1" -threshold "$2" -format '%[fx:mean*w*h]' info: | awk '{ printf "%d", $1 + 0.5 }'
}
touched=$(count_white "$WORK/blocks.png" 10%)
whole=$(count_white "$WORK/blocks.png" 90%)
[ "$touched" -gt 200 ] || fail "too few blocks of snow moved ($touched)"
[ $((100 * (touched - whole))) -le "$touched" ] ||
    fail "$((touched - whole)) of $touched changed places are not whole 2 x 2 blocks"

sleep 1.5 # past the grace period; a real move ends it
xdotool mousemove 600 600
sleep 0.2
xdotool mousemove 1400 1200
expect_end 20 "within two seconds of a mouse move"
[ "$CODE" -eq 0 ] || fail "exit code $CODE after a mouse move$(stderr_tail)"
echo "credit line ink ${ink_w}x${ink_h} in $levels grey levels, $moved pixels of snow moved," \
    "$whole of $touched changed places whole 2 x 2 blocks, ended by a mouse move"
