#!/usr/bin/env bash
# The native saver's snow follows its window as it grows, on an X server of the script's own
# whose screen RandR can grow (the dummy video driver; a virtual framebuffer server cannot):
# its own window enlarged beyond the screen has moving snow where it grew, and so has a
# monitor added beside the one the root window started with. Each still ends as usual: the
# window by a key, the root by SIGTERM.
set -u
SNOWSAVER="$1"
source "$(dirname "${BASH_SOURCE[0]}")/module-lib.sh"

# One monitor of 1024 x 768; the screen is as large as the monitors need.
start_dummy_x <<'CONF'
Section "Device"
    Identifier "card"
    Driver "dummy"
    VideoRam 65536
    Option "Monitor-DUMMY0" "first"
EndSection
Section "Monitor"
    Identifier "first"
    HorizSync 5.0-1000.0
    VertRefresh 5.0-200.0
    Option "PreferredMode" "1024x768"
EndSection
Section "Screen"
    Identifier "screen"
    Device "card"
    Monitor "first"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
    EndSubSection
EndSection
CONF

screen() { xdpyinfo | awk '/dimensions:/ { print $2 }'; }
[ "$(screen)" = 1024x768 ] || fail "the screen starts at $(screen), not 1024x768"

# Its own window, 600 pixels wider than the screen and moved left by as much: what it grew
# by shows on the screen's right, below the credit line.
start_snowsaver -window -size 1024x768
wait_own_window window
expect_moving_scene 1022x754+0+14 window
xdotool windowsize "$WINDOW" 1624 768 windowmove "$WINDOW" -600 0
expect_moving_scene 600x754+424+14 window-grown
# The key's release may find the window gone already.
xdotool key --window "$WINDOW" space 2>/dev/null
expect_ended "a key on the enlarged window"

# The root window, grown by a taller monitor added to the right.
start_snowsaver -root
expect_moving_scene 1022x754+0+14 root
xrandr --addmode DUMMY1 1280x1024 && xrandr --output DUMMY1 --mode 1280x1024 --right-of DUMMY0 ||
    fail "RandR did not add the monitor"
[ "$(screen)" = 2304x1024 ] || fail "the screen grew to $(screen), not 2304x1024"
expect_moving_scene 1280x1010+1024+14 root-grown
kill -TERM "$SAVER"
expect_ended_by TERM "SIGTERM after the screen grew"
echo "PASS"
