#!/usr/bin/env bash
# A picture path that names no disk file: a serial port, the console, a named pipe that no
# one writes, a FIFO. A read of any of them would wait for ever; the saver refuses them at
# once, shows its own scene with the error on the credit line, and ends on a key. So do tiny
# run-length files that claim pictures of gigabytes, a 1-bit file of 20,000 x 20,000 pixels
# and 1.5 GB that is no bitmap, without growing. A large valid picture loads while a key
# still ends the saver at once. Each run is made once: one that ends early is a failure.
set -u
PIPE_HOLDER="$3"
source "$(dirname "${BASH_SOURCE[0]}")/saver-lib.sh" "$@"

read -r screen_w screen_h < <(screen_size)
surface="$((screen_w - 4))x$((screen_h - 20))+0+16"
strip="${screen_w}x14+0+0"

# Runs the saver with the picture path given; sets STRIP (ink width of the credit line)
# and RGB (mean colour of the surface), then ends it with a key.
observe() { # sceneimg
    settings scene=custom "sceneimg=$1"
    start_saver
    sleep 0.5
    # On a busy machine the first paint may come later: until then strip and surface are
    # black. The caption is set before the window is first painted.
    local _
    for _ in $(seq 50); do
        shot "$WORK/shot.png"
        STRIP=$(ink_width "$WORK/shot.png" "$strip")
        RGB=$(mean_rgb "$WORK/shot.png" "$surface")
        [ "$STRIP" -gt 0 ] && [ "$RGB" != "0 0 0" ] && break
        sleep 0.1
    done
    expect_running "(sceneimg=$1)"
    local pid t0
    pid=$(xdotool getwindowpid "$WINDOW" 2>/dev/null)
    PEAK_KB=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
    [ -n "$PEAK_KB" ] || fail "cannot read the saver's memory (pid '$pid', sceneimg=$1)"
    t0=$(date +%s%N)
    end_saver_by_key
    END_MS=$((($(date +%s%N) - t0) / 1000000))
}

le16() { printf "$(printf '\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)))"; }
le32() { le16 $(($1 & 65535)); le16 $(($1 >> 16 & 65535)); }

# A run-length file of BITS (4 or 8) bits that claims a SIDE x SIDE picture in a run of 255
# pixels and an end of bitmap.
rle_bomb() { # file bits side
    local colours=$((1 << $2))
    {
        printf 'BM'
        le32 $((14 + 40 + 4 * colours + 4)); le32 0; le32 $((14 + 40 + 4 * colours))
        le32 40; le32 "$3"; le32 "$3"; le16 1; le16 "$2"; le32 $(($2 == 8 ? 1 : 2))
        le32 0; le32 2835; le32 2835; le32 0; le32 0
        head -c $((4 * colours)) /dev/zero
        printf '\xff\x01\x00\x01'
    } >"$1"
}
# A 1-bit file of WIDTH x HEIGHT whose pixels are all the first colour (given as printf's
# octal escapes of blue, green and red); sparse, so it takes no disk.
one_bit_bmp() { # file width height first-colour
    local size=$((14 + 40 + 8 + ($2 + 31) / 32 * 4 * $3))
    {
        printf 'BM'
        le32 "$size"; le32 0; le32 $((14 + 40 + 8))
        le32 40; le32 "$2"; le32 "$3"; le16 1; le16 1; le32 0
        le32 0; le32 2835; le32 2835; le32 0; le32 0
        printf "$4"'\0\377\377\377\0'
    } >"$1"
    truncate -s "$size" "$1"
}
# A 1-bit file of 20,000 x 20,000 pixels (48 MB, 1.2 GB as loaded), and 1.5 GB that is no
# bitmap at all (sparse: it takes no disk).
one_bit_bmp "$WORK/huge1.bmp" 20000 20000 '\0\0\0'
truncate -s 1536M "$WORK/notabitmap.bmp"
rle_bomb "$WORK/bomb4.bmp" 4 26700
rle_bomb "$WORK/bomb8.bmp" 8 46000
[ "$(stat -c %s "$WORK/bomb4.bmp")" -eq 122 ] || fail "the 4-bit run-length file is not 122 bytes"

# The pipe's holder stays in the session throughout, as a shell does: every saver starts on
# a desktop that is there, not on one that Wine is ending after the last program.
pipe="nivora-devices-$$"
start_helper HOLDER "$WINE_RUN" "$PIPE_HOLDER" "$pipe" 600000 >"$WORK/holder.txt"
wait_for_word "$WORK/holder.txt" ready

echo "this is no picture" >"$WORK/broken.bmp"
observe "Z:${WORK//\//\\}\\broken.bmp"
error_strip=$STRIP error_rgb=$RGB usual_kb=$PEAK_KB
observe "Z:${WORK//\//\\}\\missing.bmp"
[ "$STRIP" -eq "$error_strip" ] || fail "a missing file: credit line $STRIP px wide, a broken one $error_strip"

mkfifo "$WORK/fifo.bmp"

for path in 'COM1' 'CON' '\\.\COM1' "\\\\.\\pipe\\$pipe" "Z:${WORK//\//\\}\\fifo.bmp" \
    "Z:${WORK//\//\\}\\bomb4.bmp" "Z:${WORK//\//\\}\\bomb8.bmp" \
    "Z:${WORK//\//\\}\\huge1.bmp" "Z:${WORK//\//\\}\\notabitmap.bmp"; do
    observe "$path"
    echo "$path: peak $((PEAK_KB / 1024)) MB (a broken file: $((usual_kb / 1024)) MB)," \
        "ended $END_MS ms after the key"
    # Refused from its headers: nothing of its size was read or made.
    [ "$PEAK_KB" -le $((usual_kb + 64 * 1024)) ] ||
        fail "$path: the saver took $((PEAK_KB / 1024)) MB at its peak, against" \
            "$((usual_kb / 1024)) MB with a broken file"
    [ "$STRIP" -eq "$error_strip" ] ||
        fail "$path: credit line $STRIP px wide, $error_strip with the error text"
    read -r r g b <<<"$RGB"
    read -r er eg eb <<<"$error_rgb"
    [ $((r - er)) -le 8 ] && [ $((er - r)) -le 8 ] && [ $((b - eb)) -le 8 ] && [ $((eb - b)) -le 8 ] ||
        fail "$path: the surface ($RGB) is not the built-in scene ($error_rgb)"
done

# A valid picture just under the bound: a 1-bit file of 16,384 x 5,461 pixels (11 MB, 256 MB
# in 24 bits, 171 MB in the 16 bits shown), every pixel the first colour. Decoded a band at a
# time straight into 16 bits, it takes no more than 256 MB above a broken file's run. It loads
# for a while, and the saver is no less quick to end meanwhile: a key a second after the
# window showed ends it within half a second. Left alone, it shows the picture, or the error
# once two seconds have passed.
one_bit_bmp "$WORK/large1.bmp" 16384 5461 '\100\200\040'
settings scene=custom "sceneimg=Z:${WORK//\//\\}\\large1.bmp"

read -r er eg eb <<<"$error_rgb"
start_saver
# The one or the other two seconds after the window shows; a busy machine may paint later.
t0=$(date +%s%N)
shown=""
for _ in $(seq 50); do
    expect_running "(a large picture, left alone)"
    pid=$(xdotool getwindowpid "$WINDOW" 2>/dev/null)
    loaded_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
    shot "$WORK/shot.png"
    read -r r g b <<<"$(mean_rgb "$WORK/shot.png" "$surface")"
    # 16-bit colour: each channel within a step of the file's.
    if [ $((r - 32)) -le 8 ] && [ $((32 - r)) -le 8 ] && [ $((g - 128)) -le 8 ] &&
        [ $((128 - g)) -le 8 ] && [ $((b - 64)) -le 8 ] && [ $((64 - b)) -le 8 ]; then
        shown="the picture"
    elif [ "$(ink_width "$WORK/shot.png" "$strip")" -eq "$error_strip" ] &&
        [ $((r - er)) -le 8 ] && [ $((er - r)) -le 8 ] && [ $((b - eb)) -le 8 ] &&
        [ $((eb - b)) -le 8 ]; then
        shown="the error over the built-in scene"
    fi
    [ -n "$shown" ] && break
    sleep 0.2
done
shown_ms=$((($(date +%s%N) - t0) / 1000000))
[ -n "$shown" ] || fail "a large picture, left alone: after $shown_ms ms the saver shows" \
    "neither the picture (32 128 64) nor the error (the surface is $r $g $b)"
[ -n "$loaded_kb" ] || fail "cannot read the saver's memory (pid '$pid', a large picture)"
end_saver_by_key "a large picture, left alone"

start_saver
sleep 1
expect_running "(a large picture, a key after a second)"
pid=$(xdotool getwindowpid "$WINDOW" 2>/dev/null)
keyed_kb=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
xdotool windowfocus "$WINDOW" 2>/dev/null
t0=$(date +%s%N)
xdotool key space
for _ in $(seq 250); do
    kill -0 "$SAVER" 2>/dev/null || break
    sleep 0.02
done
END_MS=$((($(date +%s%N) - t0) / 1000000))
expect_end 1 "within five seconds of a key while a large picture loads"
[ "$CODE" -eq 0 ] || fail "exit code $CODE after a key while a large picture loads$(stderr_tail)"
echo "a 1-bit picture of 16,384 x 5,461: left alone, $shown after $shown_ms ms, peak" \
    "$((loaded_kb / 1024)) MB (a broken file: $((usual_kb / 1024)) MB); a key after 1 s" \
    "(peak $((${keyed_kb:-0} / 1024)) MB by then): ended $END_MS ms after it"
[ $((loaded_kb - usual_kb)) -le $((256 * 1024)) ] ||
    fail "a large picture took $(((loaded_kb - usual_kb) / 1024)) MB above a broken file's run"
# Half a second is the goal; the margin is for a machine busy with other work.
[ "$END_MS" -le 1000 ] || fail "a key while a large picture loads: ended $END_MS ms after it"

echo "COM1, CON, \\\\.\\COM1, a named pipe, a FIFO, run-length files of 122 bytes and 1 KB" \
    "claiming 26,700 x 26,700 and 46,000 x 46,000 pixels, a 1-bit file of 20,000 x 20,000 and" \
    "1.5 GB that is no bitmap as the picture: refused, the error on the credit line over the" \
    "built-in scene, no more memory than with a broken file, and each run ended by a key" \
    "within a second; a key while a large valid picture loads ends the saver at once"
