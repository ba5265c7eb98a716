#!/usr/bin/env bash
# The X server killed under the native saver: it ends within 2 s every time, with code 1 and
# its reason on stderr, whatever its pacing thread was doing, with the default count and
# with the largest. Eight runs each: a fault that shows once in three runs shows here.
set -u
SNOWSAVER="$1"
source "$(dirname "${BASH_SOURCE[0]}")/module-lib.sh"

# Waits until the scene shows on the screen, so the saver is drawing when the server goes.
wait_for_scene() { # name
    local n=0 _
    for _ in $(seq 100); do
        kill -0 "$SAVER" 2>/dev/null ||
            fail "$1: it ended before drawing: $(cat "$WORK/stderr")"
        shot "$WORK/$1.png" 1364x754+0+14
        n=$(colours "$WORK/$1.png")
        [ "$n" -gt 1000 ] && return 0
        sleep 0.2
    done
    fail "$1: only $n colours: no scene"
}

for count in 700 99999; do
    for run in $(seq 8); do
        name="count-$count-run-$run"
        start_display
        start_snowsaver -root -count "$count"
        wait_for_scene "$name"
        kill -KILL "$XVFB_PID"
        wait "$XVFB_PID" 2>/dev/null
        XVFB_PID=""
        start=$(date +%s%N)
        for _ in $(seq 40); do
            kill -0 "$SAVER" 2>/dev/null || break
            sleep 0.05
        done
        if kill -0 "$SAVER" 2>/dev/null; then
            echo "where its threads wait:"
            if command -v gdb >/dev/null; then
                gdb -p "$SAVER" -batch -ex "thread apply all bt" 2>&1 | grep '^#\|^Thread'
            else
                for t in /proc/"$SAVER"/task/*; do echo "  ${t##*/} $(cat "$t/wchan")"; done
            fi
            kill -KILL "$SAVER"
            wait "$SAVER" 2>/dev/null
            SAVER=""
            fail "$name: still running 2 s after the X server went: $(cat "$WORK/stderr")"
        fi
        wait "$SAVER"
        code=$?
        SAVER=""
        ms=$((($(date +%s%N) - start) / 1000000))
        echo "$name: ended with code $code within $ms ms"
        [ "$code" = 1 ] || fail "$name: ended with code $code: $(cat "$WORK/stderr")"
        grep -q "connection to the X server was lost" "$WORK/stderr" ||
            fail "$name: no reason given: $(cat "$WORK/stderr")"
        grep -qi "sanitizer\|runtime error" "$WORK/stderr" &&
            fail "$name: it reported faults: $(cat "$WORK/stderr")"
    done
done
echo "PASS"
