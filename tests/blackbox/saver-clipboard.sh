#!/usr/bin/env bash
# The clipboard and Print Screen stay the user's: what another program copies or clears
# while the saver or its preview runs stays; only a picture placed during the saver is
# undone. A clipboard held open, or offered by a program that no longer answers, neither
# stops the saver nor holds up its start or end.
set -u
SCR="$1"
WINE_RUN="$2"
CLIP_EXE="$3"
HOST_EXE="$4"
source "$(dirname "${BASH_SOURCE[0]}")/saver-lib.sh"

HELPER=""
SESSION=""
cleanup_clipboard() {
    [ -n "$HELPER" ] && kill "$HELPER" 2>/dev/null
    [ -n "$SESSION" ] && kill "$SESSION" 2>/dev/null
    cleanup
}
trap cleanup_clipboard EXIT

clip() {
    "$WINE_RUN" "$CLIP_EXE" "$@" 2>/dev/null | tr -d '\r'
}

expect_clipboard() { # expected what
    local now
    now=$(clip show)
    [ "$now" = "$1" ] && return 0
    # What the saver saw of the clipboard, when it kept a trace (see during_saver).
    fail "$2: the clipboard holds '$now', not '$1'." \
        "The saver's clipboard trace: $(grep -h 'clipboard' "$WORK/saver.err" 2>/dev/null |
            tail -n 40)"
}

settings

# A program stays in the session throughout, as a desktop's shell does: between two programs
# Wine would otherwise end its desktop, and the next one's would take the X clipboard's
# contents (by then empty) for the clipboard's.
"$WINE_RUN" "$CLIP_EXE" session 600000 >"$WORK/session.txt" 2>/dev/null &
SESSION=$!
wait_for_word "$WORK/session.txt" in

# --- /S: what lands on the clipboard meanwhile ------------------------------------------
during_saver() { # what-to-do expected
    clip text "before the saver" >/dev/null
    # The saver's view of the clipboard is kept, for a failure to show.
    WINEDEBUG=+clipboard start_saver
    sleep 0.5
    clip "${@:1:$#-1}" >/dev/null
    expect_running "after another program used the clipboard ($1)"
    end_saver_by_key
    expect_clipboard "${!#}" "/S, then $1"
}
during_saver text "copied meanwhile" "copied meanwhile"
during_saver clear "(empty)"
during_saver picture "before the saver"

# --- /P: neither the clipboard nor Print Screen is taken --------------------------------
clip text "before the preview" >/dev/null
"$WINE_RUN" "$HOST_EXE" 4000 >"$WORK/host.txt" &
HELPER=$!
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
    "$WINE_RUN" "$CLIP_EXE" "$1" "$2" >"$WORK/$1.txt" 2>/dev/null &
    HELPER=$!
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
"$WINE_RUN" "$HOST_EXE" 6000 >"$WORK/front.txt" &
HELPER=$!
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

echo "text copied and a clipboard cleared during /S stay, a picture is undone; /p leaves" \
    "Print Screen free and keeps text copied meanwhile; a held clipboard and an owner that" \
    "does not answer neither stop nor hold up the saver; another program's window in front" \
    "ends it"
