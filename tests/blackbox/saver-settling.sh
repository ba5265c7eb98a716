#!/usr/bin/env bash
# The .scr's settling style for a minute: /S with snowStyle "settling" covers the screen, and
# after a minute snow lies on the cabin's roof and on the ground, in the flakes' own white
# where the scene had none. A key still ends it.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/saver-lib.sh" "$@"

settings snowStyle=settling
start_saver
read -r screen_w screen_h < <(screen_size)
expect_covers "$screen_w" "$screen_h" screen
wait_scene "$WORK/a.png" "first frame"
ROOF=300x70+410+455
GROUND=700x180+300+560
shot "$WORK/roof-before.png" "$ROOF"
shot "$WORK/ground-before.png" "$GROUND"
sleep 60
expect_running "after a minute"
shot "$WORK/roof-after.png" "$ROOF"
shot "$WORK/ground-after.png" "$GROUND"
# The flakes are 65503 (R 31, G 62, B 31 of 5-6-5): rgb(255,251,255) on the screen.
count() {
    convert "$1" -fill black +opaque "rgb(255,251,255)" -fill white -opaque "rgb(255,251,255)" \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}
roof_before=$(count "$WORK/roof-before.png")
roof_after=$(count "$WORK/roof-after.png")
ground_before=$(count "$WORK/ground-before.png")
ground_after=$(count "$WORK/ground-after.png")
[ "$roof_after" -gt $((roof_before + 200)) ] ||
    fail "no snow lies on the roof ($roof_before, then $roof_after white pixels)"
[ "$ground_after" -gt $((ground_before + 400)) ] ||
    fail "no snow lies on the ground ($ground_before, then $ground_after white pixels)"
end_saver_by_key "the settling style"
echo "after a minute: roof $roof_before -> $roof_after, ground $ground_before ->" \
    "$ground_after pixels of snow; ended by a key"
