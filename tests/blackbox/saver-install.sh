#!/usr/bin/env bash
# The MSIs under Wine's installer, in a prefix of the test's own. Per user: the .scr in the
# user's programs folder, selected (SCRNSAVE.EXE, ScreenSaveActive) with the timeout kept, /S
# from the selected path shows the snow; the removal takes the file away and puts back the
# saver selected before, or leaves one the user chose since. An upgrade keeps the settings
# and one entry in the installed programs. Per machine: the .scr in the system directory.
set -u
INSTALLERS="$3"
source "$(dirname "${BASH_SOURCE[0]}")/saver-lib.sh" "$@"

DESKTOP='HKCU\Control Panel\Desktop'
# The installers' configuration, for the version, its file names and the next version's MSI.
# shellcheck source=/dev/null
source "$INSTALLERS/installers.conf"
USER_MSI="$INSTALLERS/nivora-screensaver-$VERSION-user.msi"
MACHINE_MSI="$INSTALLERS/nivora-screensaver-$VERSION-machine.msi"
[ -f "$USER_MSI" ] && [ -f "$MACHINE_MSI" ] || fail "no MSIs in $INSTALLERS"

own_prefix

msiexec() { # /i|/x msi what
    local out
    out=$("$WINE_RUN" msiexec "$1" "$(winpath "$2")" /qn 2>&1) ||
        fail "msiexec $1 ($3) ended with code $?: $out"
}

winpath() { echo "Z:${1//\//\\}"; }

# A value of the current user's desktop key, empty when missing.
desktop_value() { # name
    "$WINE_RUN" reg query "$DESKTOP" /v "$1" 2>/dev/null | tr -d '\r' |
        awk -v n="$1" 'tolower($1) == tolower(n) { sub(/^ *[^ ]+ +[^ ]+ +/, ""); print }'
}

set_desktop() { # name value
    "$WINE_RUN" reg add "$DESKTOP" /v "$1" /d "$2" /f >/dev/null 2>&1 || fail "cannot set $1"
}

expect_desktop() { # name value when
    local got
    got=$(desktop_value "$1")
    [ "$got" = "$2" ] || fail "$1 is '$got', not '$2', $3"
}

# The Unix path of a Windows one, in the prefix.
unix_path() { "$WINE_RUN" winepath -u "$1" 2>/dev/null | tr -d '\r'; }

# The versions of the entries named after the product in the installed programs.
installed_versions() {
    local key
    for key in 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' \
        'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall'; do
        "$WINE_RUN" reg query "$key" /s 2>/dev/null | tr -d '\r'
        echo HKEY_END
    done | awk -v product="$PRODUCT_NAME" '
        /^HKEY/ { if (name == product) print version; name = ""; version = "" }
        $1 == "DisplayName" { name = $0; sub(/^ *DisplayName +REG_SZ +/, "", name) }
        $1 == "DisplayVersion" { version = $3 }'
}

EARLIER='C:\windows\system32\earlier.scr'
set_desktop SCRNSAVE.EXE "$EARLIER"
set_desktop ScreenSaveActive 0
set_desktop ScreenSaveTimeOut 420

# Per user.
msiexec /i "$USER_MSI" "per user"
selected=$(desktop_value SCRNSAVE.EXE)
[ -n "$selected" ] || fail "no SCRNSAVE.EXE after the per-user install"
installed=$(unix_path "$selected")
case "$installed" in
*/c:/users/*/AppData/Local/Programs/Nivora\ Screensaver/snowsaver.scr) ;;
*) fail "SCRNSAVE.EXE is $selected, at $installed, not in the user's programs folder" ;;
esac
cmp -s "$installed" "$INSTALLERS/files/snowsaver.scr" || fail "$installed is not the MSI's .scr"
[[ "$selected" != *" "* ]] || fail "SCRNSAVE.EXE ($selected) is not the short form"
expect_desktop ScreenSaveActive 1 "after the per-user install"
expect_desktop ScreenSaveTimeOut 420 "after the per-user install"
expect_saver_runs_from "$selected" "per user"

msiexec /x "$USER_MSI" "per user"
[ ! -e "$installed" ] || fail "the removal left $installed"
[ ! -e "$(dirname "$installed")" ] || fail "the removal left $(dirname "$installed")"
expect_desktop SCRNSAVE.EXE "$EARLIER" "after the removal"
expect_desktop ScreenSaveActive 0 "after the removal"
expect_desktop ScreenSaveTimeOut 420 "after the removal"
echo "per user: selected as $selected, timeout kept; removed, $EARLIER put back"

# The user picks another saver after installing: the removal leaves that choice.
msiexec /i "$USER_MSI" "per user, again"
set_desktop SCRNSAVE.EXE 'C:\windows\system32\picked.scr'
msiexec /x "$USER_MSI" "per user, another saver picked"
expect_desktop SCRNSAVE.EXE 'C:\windows\system32\picked.scr' "after the removal"
echo "per user: a saver picked after the install stays after the removal"

# Upgrade: the next version's MSI, from the same programs, replaces this one.
set_desktop SCRNSAVE.EXE "$EARLIER"
msiexec /i "$USER_MSI" "version $VERSION"
# As the settings dialog stores it: the key beside it stays.
"$WINE_RUN" reg add 'HKCU\Software\Nivora\Settings' /v snowCount /d 321 /f >/dev/null 2>&1 ||
    fail "cannot store snowCount"
next="${VERSION%.*}.$((${VERSION##*.} + 1))"
cat >"$WORK/next.conf" <<CONF
source '$INSTALLERS/installers.conf'
OUT='$WORK/next'
VERSION='$next'
PRODUCT_CODE_USER='$(cat /proc/sys/kernel/random/uuid)'
PRODUCT_CODE_MACHINE='$(cat /proc/sys/kernel/random/uuid)'
CONF
out=$(bash "$(dirname "$WXS")/make-installers.sh" "$WORK/next.conf" \
    "$INSTALLERS/files/snowsaver.scr" "$INSTALLERS/files/snowsaver-select.exe" 2>&1) ||
    fail "cannot make version $next's installers: $out"
msiexec /i "$WORK/next/nivora-screensaver-$next-user.msi" "version $next over $VERSION"
versions=$(installed_versions | tr '\n' ' ')
[ "$versions" = "$next " ] || fail "installed programs list '$versions' after the upgrade"
count=$("$WINE_RUN" reg query 'HKCU\Software\Nivora\Settings' /v snowCount 2>/dev/null |
    tr -d '\r' | awk '$1 == "snowCount" { print $3 }')
[ "$count" = 321 ] || fail "snowCount is '$count' after the upgrade, not 321"
[ -e "$installed" ] || fail "no $installed after the upgrade"
expect_desktop SCRNSAVE.EXE "$selected" "after the upgrade"
msiexec /x "$WORK/next/nivora-screensaver-$next-user.msi" "version $next"
expect_desktop SCRNSAVE.EXE "$EARLIER" "after the upgrade's removal"
"$WINE_RUN" reg query 'HKCU\Software\Nivora\Settings' /v snowCount >/dev/null 2>&1 ||
    fail "the removal took the settings away"
echo "upgrade: $VERSION replaced by $next, one entry listed, snowCount kept; its removal" \
    "put back $EARLIER and left the settings"

# Per machine: into the system directory, listed for every user.
msiexec /i "$MACHINE_MSI" "per machine"
system_scr="$(unix_path 'C:\windows\system32')/snowsaver.scr"
cmp -s "$system_scr" "$INSTALLERS/files/snowsaver.scr" || fail "no snowsaver.scr in system32"
selected=$(desktop_value SCRNSAVE.EXE)
[ "$(unix_path "$selected")" -ef "$system_scr" ] ||
    fail "SCRNSAVE.EXE is $selected after the per-machine install"
expect_saver_runs_from "$selected" "per machine"
msiexec /x "$MACHINE_MSI" "per machine"
[ ! -e "$system_scr" ] || fail "the removal left $system_scr"
step_dir="$(unix_path 'C:\Program Files')/Nivora Screensaver"
[ ! -e "$step_dir" ] || fail "the removal left $step_dir"
expect_desktop SCRNSAVE.EXE "$EARLIER" "after the per-machine removal"
echo "per machine: in system32, selected as $selected; removed, $EARLIER put back"
