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
expect_snow_settles
end_saver_by_key "the settling style"
echo "after a minute: $SETTLED; ended by a key"
