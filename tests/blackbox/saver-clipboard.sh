#!/usr/bin/env bash
# The clipboard and Print Screen stay the user's: what another program copies or clears
# while the saver or its preview runs stays; only a picture of the screen placed during the
# saver is undone, to the latest of what was copied or cleared before it. A clipboard held open, or offered by a program that no longer answers, neither
# stops the saver nor holds up its start or end.
set -u
CLIP_EXE="$3"
HOST_EXE="$4"
source "$(dirname "${BASH_SOURCE[0]}")/saver-lib.sh" "$@"

clip() {
    "$WINE_RUN" "$CLIP_EXE" "$@" 2>/dev/null | tr -d '\r'
}

expect_clipboard() { # expected what
    local now
    now=$(clip show)
    [ "$now" = "$1" ] && return 0
    # What the saver saw of the clipboard, when it kept a trace (see during_saver).
    fail "$2: the clipboard holds '$now', not '$1'." \
        "The saver's clipboard trace: $(grep -h 'clipboard' "$WORK/stderr" 2>/dev/null |
            tail -n 40)"
}

settings

# A program stays in the session throughout, as a desktop's shell does: between two programs
# Wine would otherwise end its desktop, and the next one's would take the X clipboard's
# contents (by then empty) for the clipboard's.
start_helper SESSION "$WINE_RUN" "$CLIP_EXE" session 600000 >"$WORK/session.txt" 2>/dev/null
wait_for_word "$WORK/session.txt" in

# --- /S: what lands on the clipboard meanwhile ------------------------------------------
# A picture the size of the screen is the saver's (Alt+Print Screen); others are the user's.
read -r SCREEN_W SCREEN_H < <(screen_size)

# One thing another program does: "text:TEXT", "clear", "picture:W:H".
act() { # action
    local parts code
    IFS=: read -r -a parts <<<"$1"
    "$WINE_RUN" "$CLIP_EXE" "${parts[@]}" >/dev/null 2>"$WORK/act.err"
    code=$?
    [ "$code" -eq 0 ] ||
        fail "another program could not do '$1' (code $code): $(tail -n 3 "$WORK/act.err")"
}

during_saver() { # expected what actions...
    local expected="$1" what="$2" action
    shift 2
    clip text "before the saver" >/dev/null
    # The saver's view of the clipboard is kept, for a failure to show.
    WINEDEBUG=+clipboard start_saver
    sleep 0.5
    for action in "$@"; do
        act "$action"
        # Another program's next step comes later than the system's notice of this one, as a
        # user's would.
        sleep 1
    done
    expect_running "after another program used the clipboard ($what)"
    end_saver_by_key "$what"
    expect_clipboard "$expected" "/S, then $what"
}
during_saver "copied meanwhile" "text copied" "text:copied meanwhile"
during_saver "(empty)" "the clipboard cleared" clear
during_saver "before the saver" "a picture of the screen" "picture:$SCREEN_W:$SCREEN_H"
during_saver "copied meanwhile" "text copied, then a picture of the screen" \
    "text:copied meanwhile" "picture:$SCREEN_W:$SCREEN_H"
during_saver "(empty)" "the clipboard cleared, then a picture of the screen" \
    clear "picture:$SCREEN_W:$SCREEN_H"
during_saver "(picture 8x8)" "a picture of another size" "picture:8:8"

# The user's own screenshot of a larger screen, there at the start, comes back whole over the
# saver's picture.
act "picture:2560:1440"
start_saver
sleep 0.5
act "picture:$SCREEN_W:$SCREEN_H"
sleep 1
end_saver_by_key "a screenshot of 2560x1440, then a picture of the screen"
expect_clipboard "(picture 2560x1440)" "/S over a screenshot of 2560x1440, then a picture"

# Owners that render on request take longer than the saver waits: what they render, once
# done, is still the latest content, and comes back over the saver's picture.
slow_owner() { # text
    start_helper HELPER "$WINE_RUN" "$CLIP_EXE" slow 400 "$1" >"$WORK/slow.txt" \
        2>"$WORK/slow.err"
    wait_for_word "$WORK/slow.txt" offered
}
end_slow_owner() {
    kill "$HELPER" 2>/dev/null
    wait "$HELPER" 2>/dev/null
    HELPER=""
}
slow_owner "rendered slowly at the start"
start_saver
sleep 1
act "picture:$SCREEN_W:$SCREEN_H"
sleep 1
end_saver_by_key "text rendered slowly at the start, then a picture of the screen"
expect_clipboard "rendered slowly at the start" "/S over slow text, then a picture"
end_slow_owner

clip text "before the saver" >/dev/null
start_saver
sleep 0.5
slow_owner "copied slowly meanwhile"
sleep 1
act "picture:$SCREEN_W:$SCREEN_H"
sleep 1
end_saver_by_key "text copied slowly, then a picture of the screen"
expect_clipboard "copied slowly meanwhile" "/S, then slow text, then a picture"
end_slow_owner

# The saver's picture belongs to an owner that answers, but then takes 30 s to let it go
# when the restore empties the clipboard: the saver still ends within a second of the key,
# and starts again afterwards.
clip text "before the saver" >/dev/null
start_saver
sleep 0.5
start_helper HELPER "$WINE_RUN" "$CLIP_EXE" stall 30000 "$SCREEN_W" "$SCREEN_H" \
    >"$WORK/stall.txt" 2>"$WORK/stall.err"
wait_for_word "$WORK/stall.txt" offered
sleep 1
end_saver_by_key "an owner that stalls when the restore empties the clipboard"
kill "$HELPER" 2>/dev/null
wait "$HELPER" 2>/dev/null
HELPER=""
start_saver
expect_running "after an owner stalled the previous end"
end_saver_by_key "the run after an owner stalled"

# --- /S: a start that waits for nothing and holds nothing large ------------------------
# Milliseconds from its start to its window, and its peak and last memory in kilobytes.
SHOWN_MS=0
PEAK_KB=0
NOW_KB=0
RENDERED_AT_SHOW=0
measured_saver() { # what
    local t0 pid
    t0=$(date +%s%N)
    start_saver
    SHOWN_MS=$((($(date +%s%N) - t0) / 1000000))
    RENDERED_AT_SHOW=$(cat "$WORK/slow.err" 2>/dev/null | grep -cx rendered)
    sleep 2
    expect_running "($1)"
    pid=$(xdotool getwindowpid "$WINDOW" 2>/dev/null)
    PEAK_KB=$(awk '/^VmHWM:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
    NOW_KB=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
    [ -n "$PEAK_KB" ] || fail "cannot read the saver's memory (pid '$pid', $1)"
    end_saver_by_key "$1"
}
clip text "before the saver" >/dev/null
measured_saver "a few words on the clipboard"
usual_kb=$PEAK_KB
usual_ms=$SHOWN_MS
echo "with a few words on the clipboard: shown after $SHOWN_MS ms, peak $((usual_kb / 1024)) MB"

# An owner that takes 3 s to render its text when asked.
start_helper HELPER "$WINE_RUN" "$CLIP_EXE" slow 3000 "rendered slowly" >"$WORK/slow.txt" \
    2>"$WORK/slow.err"
wait_for_word "$WORK/slow.txt" offered
measured_saver "a clipboard owner that renders in 3 s"
echo "with an owner that renders in 3 s: shown after $SHOWN_MS ms" \
    "(owner: $(tr '\n' ' ' <"$WORK/slow.err"))"
# Shown before the owner was done, and about as soon as usual: the start did not wait.
[ "$RENDERED_AT_SHOW" -eq 0 ] ||
    fail "the saver showed only after the clipboard's owner had rendered its text"
[ "$SHOWN_MS" -le $((usual_ms + 1000)) ] ||
    fail "with an owner that renders in 3 s the saver showed after $SHOWN_MS ms," \
        "against $usual_ms ms with a few words"
kill "$HELPER" 2>/dev/null
wait "$HELPER" 2>/dev/null
HELPER=""

"$WINE_RUN" "$CLIP_EXE" big 100 >/dev/null 2>&1 || fail "cannot copy 100 MB of text"
measured_saver "100 MB of text on the clipboard"
echo "with 100 MB of text: shown after $SHOWN_MS ms, peak $((PEAK_KB / 1024)) MB," \
    "$((NOW_KB / 1024)) MB after 2 s"
[ "$SHOWN_MS" -le $((usual_ms + 1000)) ] ||
    fail "with 100 MB of text the saver showed after $SHOWN_MS ms, against $usual_ms ms" \
        "with a few words"
# Asking for the text is the only way to learn its size, and the system then hands the
# process a copy of it: one copy at most, none of it kept.
[ "$PEAK_KB" -le $((usual_kb + 132 * 1024)) ] ||
    fail "with 100 MB of text the saver took $((PEAK_KB / 1024)) MB at its peak," \
        "against $((usual_kb / 1024)) MB with a few words"
# The saver's picture over it: nothing of that size is held, so the picture stays, and the
# end is as quick.
start_saver
sleep 0.5
act "picture:$SCREEN_W:$SCREEN_H"
sleep 1
end_saver_by_key "100 MB of text, then a picture of the screen"
expect_clipboard "(picture ${SCREEN_W}x$SCREEN_H)" "/S over 100 MB of text, then a picture"

# --- /P: neither the clipboard nor Print Screen is taken --------------------------------
clip text "before the preview" >/dev/null
start_helper HELPER "$WINE_RUN" "$HOST_EXE" 4000 >"$WORK/host.txt"
for _ in $(seq 100); do
    [ -s "$WORK/host.txt" ] && break
    sleep 0.1
done
handle=$(tr -d '\r\n' <"$WORK/host.txt")
[[ "$handle" =~ ^[0-9]+$ ]] || fail "the host window told no handle ('$handle')"
start_program /p "$handle"
sleep 1
kill -0 "$SAVER" 2>/dev/null || ended_early "early (the preview)"
[ "$(clip printscreen)" = free ] || fail "Print Screen is taken while the preview runs"
clip text "copied during the preview" >/dev/null
expect_end 80 "when its host window went"
wait "$HELPER"
HELPER=""
expect_clipboard "copied during the preview" "/p"

# --- /S with a clipboard that is busy or whose owner does not answer -------------------
# Runs the saver while another program does what is asked of it; it must still be running
# after the seconds given, and end on a key.
saver_beside() { # command milliseconds word seconds what
    start_helper HELPER "$WINE_RUN" "$CLIP_EXE" "$1" "$2" >"$WORK/$1.txt" 2>/dev/null
    wait_for_word "$WORK/$1.txt" "$3"
    start_saver
    sleep "$4"
    expect_running "$5"
    end_saver_by_key
    kill "$HELPER" 2>/dev/null
    wait "$HELPER" 2>/dev/null
    HELPER=""
}
clip text "before the saver" >/dev/null
saver_beside hold 4000 held 2.5 "while another program held the clipboard at its start"
saver_beside hang 30000 offered 1 "with a clipboard owner that does not answer"

# --- /S ends when another program's window comes to the front --------------------------
start_saver
sleep 0.5
start_helper HELPER "$WINE_RUN" "$HOST_EXE" 6000 >"$WORK/front.txt"
front=""
for _ in $(seq 100); do
    front=$(xdotool search --onlyvisible --name '^Nivora preview host$' 2>/dev/null | head -n 1)
    [ -n "$front" ] && break
    sleep 0.1
done
[ -n "$front" ] || fail "no window of another program appeared"
xdotool windowfocus "$front" 2>/dev/null
expect_end 20 "within two seconds of another program's window coming to the front"
[ "$CODE" -eq 0 ] || fail "exit code $CODE after another window came to the front"
wait "$HELPER"
HELPER=""

echo "text copied and a clipboard cleared during /S stay, a picture of the screen is undone to" \
    "the latest of them (slow owners' text and a 2560x1440 screenshot too), one of another" \
    "size stays, an owner that stalls the restore does not hold up the end; an owner slow to render and 100 MB of" \
    "text neither hold up the start nor swell the saver; /p leaves Print Screen free and keeps text copied meanwhile; a held clipboard and an owner that" \
    "does not answer neither stop nor hold up the saver; another program's window in front" \
    "ends it"
