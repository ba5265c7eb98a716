#!/usr/bin/env bash
# The Wayland program on every output of a headless sway, one of them at scale 2: the snow
# moves over a scene that fills each output, falls in 2 x 2 blocks at scale 2, reaches an
# output added while it runs, and SIGTERM ends it by that signal.
source "$(dirname "${BASH_SOURCE[0]}")/wayland-lib.sh"

start_sway 2 "output HEADLESS-1 mode 640x400 scale 1 position 0 0" \
    "output HEADLESS-2 mode 800x600 scale 2 position 640 0"
start_snowsaver

for output in HEADLESS-1 HEADLESS-2; do
    expect_moving_scene "$output"
    # The whole output, its last row included, is the scene's: no black margin.
    last=$(convert "$WORK/$output-a.png" -gravity south -crop 0x1+0+0 -format '%[fx:mean]' info:)
    awk "BEGIN { exit !($last > 0.1) }" || fail "$output: its last row is dark ($last)"
done
size=$(identify -format '%wx%h' "$WORK/HEADLESS-2-a.png")
[ "$size" = 800x600 ] || fail "HEADLESS-2's picture is $size, not its 800x600 pixels"

# At scale 2 every flake is a 2 x 2 block on even pixels: each such block that changed between
# two pictures is one colour in one of them (the flake, where it came or went). A flake cut
# by the right or bottom edge may be narrower: those rows and columns are left out.
nonuniform() { # picture blocks
    convert "$1" -crop "$(($2 - 2))x$(($3 - 2))+0+0" +repage \
        \( +clone -sample 50% -sample 200% \) -compose difference -composite \
        -channel RGB -threshold 0 +channel -colorspace gray -threshold 0 -scale 50% -threshold 0 \
        "$4"
}
odd_blocks() { # output width height
    local a="$WORK/$1-a.png" b="$WORK/$1-b.png"
    nonuniform "$a" "$2" "$3" "$WORK/na.png"
    nonuniform "$b" "$2" "$3" "$WORK/nb.png"
    compare "$a" "$b" -compose src -highlight-color white -lowlight-color black \
        "$WORK/changed.png" 2>/dev/null
    convert "$WORK/changed.png" -crop "$(($2 - 2))x$(($3 - 2))+0+0" +repage -colorspace gray \
        -scale 50% -threshold 0 "$WORK/changed-blocks.png"
    convert "$WORK/changed-blocks.png" "$WORK/na.png" "$WORK/nb.png" -evaluate-sequence min \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}
n=$(odd_blocks HEADLESS-2 800 600)
[ "$n" = 0 ] || fail "HEADLESS-2: $n changed 2 x 2 blocks are no flake's"
# The same check tells single pixels apart: at scale 1 the flakes are not blocks.
n=$(odd_blocks HEADLESS-1 640 400)
[ "$n" -gt 0 ] || fail "HEADLESS-1's flakes look like 2 x 2 blocks"

sway_do create_output
sway_do output HEADLESS-3 mode 640x400 position 1040 0
expect_moving_scene HEADLESS-3

kill -TERM "$SAVER"
expect_ended_with 20 143 "SIGTERM"
echo "PASS"
