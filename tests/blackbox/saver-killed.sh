#!/usr/bin/env bash
# A saver that cannot show the taskbar again (killed from a task manager after a hang,
# crashed, aborted) leaves it to the program's next start: the stand-in taskbar, hidden by
# a /S that was then killed, shows again when the settings dialog is opened.
set -u
TASKBAR_EXE="$3"
source "$(dirname "${BASH_SOURCE[0]}")/saver-lib.sh" "$@"

settings
start_taskbar "$TASKBAR_EXE"

start_saver
wait_taskbar 0 50 || fail "the taskbar was not hidden while the saver ran"
expect_running "while it hid the taskbar"
# As a task manager ends it: at once, nothing of the saver's runs after.
kill -KILL "$SAVER"
wait "$SAVER" 2>/dev/null
SAVER=""
sleep 1
taskbar_visible && fail "the taskbar showed again with no start after the kill: the test shows nothing"

start_helper DIALOG "$WINE_RUN" "$SCR" /C 2>"$WORK/dialog.err"
# The taskbar answers in two seconds.
if ! wait_taskbar 1 60; then
    kill -0 "$DIALOG" 2>/dev/null ||
        fail "the settings dialog ended early; Wine said: $(tail -n 5 "$WORK/dialog.err")"
    fail "the taskbar stayed hidden after the killed saver and a start of the settings"
fi
kill -0 "$DIALOG" 2>/dev/null ||
    fail "the settings dialog ended early; Wine said: $(tail -n 5 "$WORK/dialog.err")"

# The next saver hides it and shows it again as ever.
kill "$DIALOG" 2>/dev/null
wait "$DIALOG" 2>/dev/null
DIALOG=""
start_saver
wait_taskbar 0 50 || fail "the next saver did not hide the taskbar"
sleep 2.5
end_saver_by_key "the saver after the killed one"
wait_taskbar 1 50 || fail "the taskbar did not come back after the next saver"
kill -0 "$TASKBAR" 2>/dev/null || fail "the stand-in taskbar ended"

echo "a killed saver's hidden taskbar showed again at the next start (/C); the next saver" \
    "hid it and showed it again"
