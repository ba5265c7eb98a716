#!/usr/bin/env bash
# The .scr over two monitors side by side of different heights, 1366 x 768 (primary) and
# 1280 x 1024 to its right, on an X server of this test's own: the dummy video driver gives
# Wine two monitors, which a virtual framebuffer server does not. Each monitor shows the whole
# scene, the lower part of the desktop beside the primary belongs to no monitor and is black,
# the credit line sits at the top of the primary, snow moves on both, and a mouse move on
# either ends the saver once its grace period is over.
set -u
MONITOR_LIST="$3"
SCENE="$4" # the built-in scene as a file
source "$(dirname "${BASH_SOURCE[0]}")/saver-lib.sh" "$@"

# Each monitor an output of the dummy driver with a mode of its size and a place; the
# framebuffer is their bounding box.
start_dummy_x <<'CONF'
Section "Device"
    Identifier "card"
    Driver "dummy"
    VideoRam 32768
    Option "Monitor-DUMMY0" "primary"
    Option "Monitor-DUMMY1" "taller"
EndSection
Section "Monitor"
    Identifier "primary"
    HorizSync 5.0-1000.0
    VertRefresh 5.0-200.0
    Modeline "1366x768" 85.86 1366 1440 1584 1800 768 769 772 795 -HSync +Vsync
    Option "PreferredMode" "1366x768"
    Option "Primary" "true"
    Option "Position" "0 0"
    Option "Enable" "true"
EndSection
Section "Monitor"
    Identifier "taller"
    HorizSync 5.0-1000.0
    VertRefresh 5.0-200.0
    Modeline "1280x1024" 108.88 1280 1360 1496 1712 1024 1025 1028 1060 -HSync +Vsync
    Option "PreferredMode" "1280x1024"
    Option "Position" "1366 0"
    Option "Enable" "true"
EndSection
Section "Screen"
    Identifier "screen"
    Device "card"
    Monitor "primary"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual 2646 1024
    EndSubSection
EndSection
CONF

# A prefix of this test's own; its X driver leaves video modes alone, as one that reads the
# monitors from the X server's own list of outputs.
own_prefix
"$WINE_RUN" reg add 'HKCU\Software\Wine\X11 Driver' /v UseXVidMode /d N /f >/dev/null 2>&1 ||
    fail "cannot store UseXVidMode"

monitors=$("$WINE_RUN" "$MONITOR_LIST" 2>&1 | tr -d '\r')
[ "$monitors" = "$(printf '0 0 1366 768 primary\n1366 0 2646 1024')" ] ||
    fail "Wine does not see the two monitors: $monitors"

# One scene stretched to a monitor's size, as the saver stretches it (each pixel from one).
expected() { # width height file
    convert "$SCENE" -filter point -resize "$1x$2!" "$3"
}
# How far a region of a shot lies from a picture, 0 (the same) to 1; snow and the odd pixel
# the two stretches round apart add a little.
distance() { # shot region picture
    convert "$1" -crop "$2" +repage "$WORK/region.png"
    compare -metric RMSE "$WORK/region.png" "$3" null: 2>&1 | sed -n 's/.*(\(.*\)).*/\1/p'
}
below() { # a b: whether a < b
    awk -v a="$1" -v b="$2" 'BEGIN { exit !(a < b) }'
}

settings
start_saver
expect_covers 2646 1024 desktop

# A busy machine can be slow to stretch the first frame over both monitors.
wait_scene "$WORK/a.png" "first frame"
sleep 0.3
shot "$WORK/b.png"

# The surface keeps its width a multiple of 4 (2644): the taller monitor's scene is 1278 wide.
primary="1366x754+0+14"
taller="1278x1024+1366+0"
expected 1366 754 "$WORK/primary-scene.png"
expected 1278 1024 "$WORK/taller-scene.png"
near_primary=$(distance "$WORK/a.png" "$primary" "$WORK/primary-scene.png")
near_taller=$(distance "$WORK/a.png" "$taller" "$WORK/taller-scene.png")
below "$near_primary" 0.06 || fail "the primary does not show the whole scene (distance $near_primary)"
below "$near_taller" 0.06 || fail "the taller monitor does not show the whole scene (distance $near_taller)"
# Only snow where no monitor is.
read -r r g b < <(mean_rgb "$WORK/a.png" "1366x256+0+768")
[ $((r + g + b)) -le 6 ] || fail "the part of the desktop no monitor shows is not black ($r $g $b)"

# The credit line: ink at the top of the primary, centred on it.
box=$(convert "$WORK/a.png" -crop 1366x14+0+0 +repage -colorspace gray -threshold 25% \
    -format '%@' info: 2>/dev/null)
ink_w=${box%%x*}
ink_x=${box#*+}
ink_x=${ink_x%%+*}
[ "${ink_w:-0}" -gt 100 ] 2>/dev/null || fail "no credit line at the top of the primary ($box)"
centre=$((ink_x + ink_w / 2))
[ "$centre" -gt 633 ] && [ "$centre" -lt 733 ] ||
    fail "the credit line is not centred on the primary (ink $box)"

for region in "$primary" "$taller"; do
    moved=$(changed_pixels "$WORK/a.png" "$WORK/b.png" "$region")
    [ "$moved" -gt 200 ] || fail "the snow does not move in $region ($moved pixels changed)"
done

# Past the grace period, a move over the taller monitor ends it; then over the primary.
sleep 2
xdotool mousemove 2000 600
expect_end 30 "after a mouse move over the taller monitor"
[ "$CODE" -eq 0 ] || fail "exit code $CODE after a mouse move over the taller monitor"

start_saver
sleep 2.5
xdotool mousemove 300 300
expect_end 30 "after a mouse move over the primary"
[ "$CODE" -eq 0 ] || fail "exit code $CODE after a mouse move over the primary"

echo "two monitors as Wine sees them; scene distance $near_primary on the primary and" \
    "$near_taller on the taller one, black beside the primary, credit line ink $box," \
    "snow moving on both, ended by a mouse move over either"
