#!/usr/bin/env bash
# The native saver's Debian package, made by CPack from this build tree: it holds the stripped
# program, its description, its man page and its desktop entry under xscreensaver's folders,
# the Wayland program with its man page, the copyright and the changelog; its dependencies
# are computed; lintian finds no error or warning; it installs into a root of its own, each
# installed program takes every option its man page names, and it removes cleanly. Without
# a package, `cmake --install --prefix DIR --strip` puts the same files below DIR.
set -u
BUILD_DIR="$1"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/common.sh"
set +e
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
fail() {
    echo "FAIL: $*"
    exit 1
}

# The prefix given at install time, not the configured one, in the paths and in the entry.
PREFIX="$WORK/prefix"
cmake --install "$BUILD_DIR" --prefix "$PREFIX" --strip >"$WORK/install.log" 2>&1 ||
    fail "cmake --install failed: $(cat "$WORK/install.log")"
(cd "$PREFIX" && find . -type f | sed 's|^\./||' | sort) >"$WORK/installed"
printf '%s\n' libexec/xscreensaver/snowsaver share/xscreensaver/config/snowsaver.xml \
    share/man/man6/snowsaver.6.gz share/applications/screensavers/snowsaver.desktop \
    bin/snowsaver-wayland share/man/man6/snowsaver-wayland.6.gz \
    share/doc/nivora-snowsaver/copyright share/doc/nivora-snowsaver/changelog.gz |
    sort >"$WORK/expected"
diff "$WORK/expected" "$WORK/installed" || fail "the prefix holds other files than expected"
readelf -S "$PREFIX/libexec/xscreensaver/snowsaver" | grep -q '\.symtab' &&
    fail "--strip left the program's symbols"
grep -q "^Exec=$PREFIX/libexec/xscreensaver/snowsaver -root$" \
    "$PREFIX/share/applications/screensavers/snowsaver.desktop" ||
    fail "the desktop entry names another program: $(grep Exec "$PREFIX"/share/applications/*/*)"

(cd "$WORK" && cpack --config "$BUILD_DIR/CPackConfig.cmake" -G DEB -B "$WORK/out") \
    >"$WORK/cpack.log" 2>&1 || fail "cpack failed: $(cat "$WORK/cpack.log")"
DEB=$(ls "$WORK"/out/nivora-snowsaver_*.deb 2>/dev/null)
[ -n "$DEB" ] || fail "no package: $(cat "$WORK/cpack.log")"

MODULE=usr/libexec/xscreensaver/snowsaver
XML=usr/share/xscreensaver/config/snowsaver.xml
MAN=usr/share/man/man6/snowsaver.6.gz
DESKTOP=usr/share/applications/screensavers/snowsaver.desktop
WAYLAND=usr/bin/snowsaver-wayland
WAYLAND_MAN=usr/share/man/man6/snowsaver-wayland.6.gz
DOC=usr/share/doc/nivora-snowsaver
dpkg-deb -c "$DEB" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./||' | sort >"$WORK/files"
printf '%s\n' "$DESKTOP" "$MAN" "$MODULE" "$XML" "$WAYLAND" "$WAYLAND_MAN" "$DOC/copyright" \
    "$DOC/changelog.gz" | sort >"$WORK/expected"
diff "$WORK/expected" "$WORK/files" || fail "the package holds other files than expected"
lintian --fail-on error,warning "$DEB" >"$WORK/lintian.log" 2>&1 ||
    fail "lintian: $(grep -v 'root privileges' "$WORK/lintian.log")"

DEPENDS=$(dpkg-deb -f "$DEB" Depends)
echo "Depends: $DEPENDS"
for lib in libc6 libx11-6 libxext6 libxrandr2 libfreetype6 libfontconfig1 libpng16-16 \
    libwayland-client0; do
    grep -q "\b$lib\b" <<<"$DEPENDS" || fail "the computed dependencies miss $lib: $DEPENDS"
done

# A fresh root with an empty package database; its libraries are the machine's.
ROOT="$WORK/root"
mkdir -p "$ROOT/var/lib/dpkg/info" "$ROOT/var/lib/dpkg/updates"
touch "$ROOT/var/lib/dpkg/status"
DPKG=(dpkg --root="$ROOT" --force-depends --force-not-root --log=/dev/null)
"${DPKG[@]}" -i "$DEB" >"$WORK/dpkg.log" 2>&1 || fail "dpkg -i failed: $(cat "$WORK/dpkg.log")"
for f in $MODULE $XML $MAN $DESKTOP $WAYLAND $WAYLAND_MAN $DOC/copyright; do
    [ -s "$ROOT/$f" ] || fail "$f was not installed"
done
[ -x "$ROOT/$MODULE" ] || fail "the program is not executable"
readelf -S "$ROOT/$MODULE" | grep -q '\.symtab' && fail "the program is not stripped"

"$ROOT/$MODULE" --version | grep -q '^snowsaver 2.0' || fail "--version does not answer"
"$ROOT/$WAYLAND" --version | grep -q '^snowsaver-wayland 2.0' ||
    fail "the Wayland program's --version does not answer"
# Every option of each program's own list is in its man page.
man_lists_options() { # program man-page
    "$1" --help >"$WORK/help" || fail "$1 --help failed"
    zcat "$2" | grep '^\.B ' | sed 's/\\-/-/g; s/\\f[BIPR]//g' >"$WORK/man-options"
    for option in $(grep -o -- ' -[a-z][a-z-]*' "$WORK/help" | sort -u); do
        grep -q -- "$option\b" "$WORK/man-options" || fail "$2 does not list $option"
    done
}
man_lists_options "$ROOT/$MODULE" "$ROOT/$MAN"
man_lists_options "$ROOT/$WAYLAND" "$ROOT/$WAYLAND_MAN"
zcat "$ROOT/$MAN" | grep -q '"Nivora Snow" snowsaver \\-\\-root' ||
    fail "the man page gives no programs line"
zcat "$ROOT/$WAYLAND_MAN" | grep -q "^swayidle .*'snowsaver\\\\-wayland'" ||
    fail "the Wayland man page gives no swayidle line"
# The description's options in double dashes, each taken by the program.
grep -q 'arg="--count %"' "$ROOT/$XML" || fail "the description's count is not --count"
grep -q 'type="spinbutton"' "$ROOT/$XML" || fail "the count is no spin button"
grep -q 'Written by Nivora; 2026\.' "$ROOT/$XML" || fail "no Written by line"
ARGS=$(grep -o 'arg[a-z-]*="[^"]*"' "$ROOT/$XML" | sed 's/.*="\(.*\)"/\1/; s/%/1/')
# shellcheck disable=SC2086
"$ROOT/$MODULE" $ARGS --help >/dev/null 2>"$WORK/err" ||
    fail "the program refuses the description's options $ARGS: $(cat "$WORK/err")"
grep -q "^Exec=/$MODULE -root$" "$ROOT/$DESKTOP" || fail "the desktop entry runs something else"
grep -q "^Name=Nivora Snow$" "$ROOT/$DESKTOP" || fail "the desktop entry is not Nivora Snow"

"${DPKG[@]}" -r nivora-snowsaver >>"$WORK/dpkg.log" 2>&1 ||
    fail "dpkg -r failed: $(cat "$WORK/dpkg.log")"
LEFT=$(find "$ROOT/usr" -type f 2>/dev/null)
[ -z "$LEFT" ] || fail "files left after removal: $LEFT"
echo "PASS"
