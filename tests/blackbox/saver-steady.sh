#!/usr/bin/env bash
# The saver stays up until the user comes back: with the pointer resting over the snow and a
# taskbar that takes two seconds to answer, no start ends by itself. A one-in-four fault
# shows in sixteen starts but once in a hundred. The taskbar is hidden while the saver runs
# and shown again after it, without the saver waiting on it.
set -u
TASKBAR_EXE="$3"
source "$(dirname "${BASH_SOURCE[0]}")/saver-lib.sh" "$@"

settings
start_taskbar "$TASKBAR_EXE"

runs=16
for run in $(seq "$runs"); do
    start_saver
    started=$(date +%s.%N)
    if [ "$run" = 1 ]; then
        wait_taskbar 0 50 || fail "the taskbar was not hidden while the saver ran"
    fi
    sleep 5
    expect_running "within 5 s of its start (run $run of $runs, pointer over the snow)"
    end_saver_by_key "run $run of $runs"
    if [ "$run" = 1 ]; then
        wait_taskbar 1 50 || fail "the taskbar did not come back after the saver"
    fi
done
kill -0 "$TASKBAR" 2>/dev/null || fail "the stand-in taskbar ended"

echo "$runs starts with the pointer over the snow and a taskbar slow to answer: each still" \
    "ran after 5 s and ended on a key; the taskbar was hidden and shown again"
