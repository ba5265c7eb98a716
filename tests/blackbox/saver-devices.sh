#!/usr/bin/env bash
# A picture path that names no disk file: a serial port, the console, a named pipe that no
# one writes, a FIFO. A read of any of them would wait for ever; the saver refuses them at
# once, shows its own scene with the error on the credit line, and ends on a key. Each run
# is made once: one that ends early is a failure.
set -u
SCR="$1"
WINE_RUN="$2"
PIPE_HOLDER="$3"
source "$(dirname "${BASH_SOURCE[0]}")/saver-lib.sh"

HOLDER=""
cleanup_devices() {
    [ -n "$HOLDER" ] && kill "$HOLDER" 2>/dev/null
    cleanup
}
trap cleanup_devices EXIT

read -r screen_w screen_h < <(screen_size)
surface="$((screen_w - 4))x$((screen_h - 20))+0+16"
strip="${screen_w}x14+0+0"

# Runs the saver with the picture path given; sets STRIP (ink width of the credit line)
# and RGB (mean colour of the surface), then ends it with a key.
observe() { # sceneimg
    settings scene=custom "sceneimg=$1"
    start_saver
    sleep 0.5
    shot "$WORK/shot.png"
    expect_running "(sceneimg=$1)"
    STRIP=$(ink_width "$WORK/shot.png" "$strip")
    RGB=$(mean_rgb "$WORK/shot.png" "$surface")
    end_saver_by_key
}

echo "this is no picture" >"$WORK/broken.bmp"
observe "Z:${WORK//\//\\}\\broken.bmp"
error_strip=$STRIP error_rgb=$RGB
observe "Z:${WORK//\//\\}\\missing.bmp"
[ "$STRIP" -eq "$error_strip" ] || fail "a missing file: credit line $STRIP px wide, a broken one $error_strip"

pipe="nivora-devices-$$"
"$WINE_RUN" "$PIPE_HOLDER" "$pipe" 120000 >"$WORK/holder.txt" &
HOLDER=$!
wait_for_word "$WORK/holder.txt" ready
mkfifo "$WORK/fifo.bmp"

for path in 'COM1' 'CON' '\\.\COM1' "\\\\.\\pipe\\$pipe" "Z:${WORK//\//\\}\\fifo.bmp"; do
    observe "$path"
    [ "$STRIP" -eq "$error_strip" ] ||
        fail "$path: credit line $STRIP px wide, $error_strip with the error text"
    read -r r g b <<<"$RGB"
    read -r er eg eb <<<"$error_rgb"
    [ $((r - er)) -le 8 ] && [ $((er - r)) -le 8 ] && [ $((b - eb)) -le 8 ] && [ $((eb - b)) -le 8 ] ||
        fail "$path: the surface ($RGB) is not the built-in scene ($error_rgb)"
done

echo "COM1, CON, \\\\.\\COM1, a named pipe and a FIFO as the picture: refused, the error on the" \
    "credit line over the built-in scene, and each run ended by a key within a second"
