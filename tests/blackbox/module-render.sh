#!/usr/bin/env bash
# The native saver without a display: -render N -out FILE.png writes the window's picture of
# frame N. Frame 10 over the tests' picture is the frame the headless frame test pins; -scene
# with a good bitmap shows it, with a broken one the built-in scene and the error on the
# credit line; bad command lines say how to use it and end with 1.
set -u
SNOWSAVER="$1"
PINNED="$2"
source "$(dirname "${BASH_SOURCE[0]}")/module-lib.sh"
unset DISPLAY # none is needed

"$PINNED" picture "$WORK/pinned.bmp" || fail "cannot write the picture"
"$SNOWSAVER" -render 10 -out "$WORK/frame10.png" -size 1366x768 -scene "$WORK/pinned.bmp" ||
    fail "-render failed"
[ "$(identify -format '%wx%h' "$WORK/frame10.png")" = 1366x768 ] || fail "wrong picture size"
convert "$WORK/frame10.png" -crop 1364x754+0+14 -depth 8 rgb:- | "$PINNED" check ||
    fail "frame 10 is not the pinned frame"

# A good bitmap: 4 x 2 pixels of pure red (16 bits, 5-6-5), stretched over the surface.
bmp() { printf "$@" >"$WORK/$BMP"; }
BMP=red.bmp bmp 'BM\x52\x00\x00\x00\x00\x00\x00\x00\x42\x00\x00\x00\x28\x00\x00\x00\x04\x00\x00\x00\x02\x00\x00\x00\x01\x00\x10\x00\x03\x00\x00\x00\x10\x00\x00\x00\x13\x0b\x00\x00\x13\x0b\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xf8\x00\x00\xe0\x07\x00\x00\x1f\x00\x00\x00\x00\xf8\x00\xf8\x00\xf8\x00\xf8\x00\xf8\x00\xf8\x00\xf8\x00\xf8'
"$SNOWSAVER" -render 1 -out "$WORK/red.png" -size 200x100 -count 0 -scene "$WORK/red.bmp" ||
    fail "-render with a good scene failed"
convert "$WORK/red.png" -crop 200x86+0+14 "$WORK/red-surface.png"
[ "$(colour_count "$WORK/red-surface.png" 255 0 0)" = 17200 ] || fail "the red scene is not shown"

# A broken one: the header of the good one, cut short.
head -c 40 "$WORK/red.bmp" >"$WORK/broken.bmp"
"$SNOWSAVER" -render 1 -out "$WORK/broken.png" -size 800x300 -count 0 -scene "$WORK/broken.bmp" ||
    fail "-render with a broken scene failed"
"$SNOWSAVER" -render 1 -out "$WORK/builtin.png" -size 800x300 -count 0 || fail "-render failed"
convert "$WORK/broken.png" -crop 800x286+0+14 "$WORK/broken-surface.png"
convert "$WORK/builtin.png" -crop 800x286+0+14 "$WORK/builtin-surface.png"
[ "$(differing_pixels "$WORK/broken-surface.png" "$WORK/builtin-surface.png")" = 0 ] ||
    fail "a broken scene does not fall back to the built-in one"
convert "$WORK/broken.png" -crop 800x14+0+0 "$WORK/broken-credit.png"
convert "$WORK/builtin.png" -crop 800x14+0+0 "$WORK/builtin-credit.png"
[ "$(differing_pixels "$WORK/broken-credit.png" "$WORK/builtin-credit.png")" -gt 50 ] ||
    fail "the credit line does not change for a broken scene"

for line in "-count 100000" "-bogus" "-render 3" "-root -window" "--count"; do
    # shellcheck disable=SC2086
    "$SNOWSAVER" $line >"$WORK/out" 2>"$WORK/err"
    code=$?
    [ "$code" = 1 ] || fail "'$line' ended with $code, not 1"
    grep -q '^usage:' "$WORK/err" || fail "'$line' printed no usage"
    [ -s "$WORK/out" ] && fail "'$line' wrote to stdout"
done
echo "PASS"
