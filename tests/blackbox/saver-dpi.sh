#!/usr/bin/env bash
# The settings dialog at 144 and 192 DPI. Wine takes the DPI from the registry value
# LogPixels, read as a program starts; a prefix of this test's own holds it, so that no other
# test meets it. The layout fixture checks the dialog from inside; the program's own dialog
# (/C) must come up at twice its size at 192 DPI.
set -u
SCR="$1"
WINE_RUN="$2"
LAYOUT="$3"
source "$(dirname "${BASH_SOURCE[0]}")/saver-lib.sh"

template="$(dirname "$WINE_RUN")/wine/template"
[ -d "$template" ] || fail "no prefix template at $template"
cp -a "$template" "$WORK/prefix"
export NIVORA_WINEPREFIX="$WORK/prefix"
stop_server() { WINEPREFIX="$NIVORA_WINEPREFIX" wineserver -k 2>/dev/null; }
trap 'stop_server; cleanup' EXIT

for dpi in 144 192; do
    for key in 'HKCU\Control Panel\Desktop' \
        'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
        "$WINE_RUN" reg add "$key" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1 ||
            fail "cannot store LogPixels=$dpi"
    done
    out=$("$WINE_RUN" "$LAYOUT" "$dpi" 2>&1) || fail "layout at $dpi DPI: $out"
    echo "$dpi DPI: $out"
done

# The program itself, at 192 DPI: a client area of 900 x 768 inside its border.
"$WINE_RUN" "$SCR" /C &
SAVER=$!
DIALOG=""
for _ in $(seq 100); do
    DIALOG=$(xdotool search --name '^Nivora Screensaver Settings$' 2>/dev/null | head -n 1)
    [ -n "$DIALOG" ] && break
    sleep 0.1
done
[ -n "$DIALOG" ] || fail "no settings dialog at 192 DPI"
for _ in $(seq 50); do
    eval "$(xdotool getwindowgeometry --shell "$DIALOG")"
    [ "$WIDTH" -gt 900 ] && [ "$HEIGHT" -gt 768 ] && break
    sleep 0.1
done
[ "$WIDTH" -gt 900 ] && [ "$WIDTH" -lt 980 ] && [ "$HEIGHT" -gt 768 ] && [ "$HEIGHT" -lt 900 ] ||
    fail "the dialog is ${WIDTH}x${HEIGHT} at 192 DPI"
shot "$WORK/dialog-192.png"
[ -n "${NIVORA_DPI_SHOT:-}" ] && cp "$WORK/dialog-192.png" "$NIVORA_DPI_SHOT"
xdotool windowclose "$DIALOG" 2>/dev/null || kill "$SAVER"
wait "$SAVER" 2>/dev/null
SAVER=""
echo "PASS"
