# Shared by the project's scripts: packages, builds, a private X display and Wine prefixes.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD="$ROOT/build"
JOBS=$(nproc 2>/dev/null || echo 2)

PACKAGES=(cmake make g++ googletest libgtest-dev libbenchmark-dev
          g++-mingw-w64-x86-64-posix wine wine64 xvfb x11-utils imagemagick xdotool
          fonts-liberation
          # The native saver: X with shared memory and refresh rates, the font stack, PNG
          # files, and the daemon it runs under.
          libx11-dev libxext-dev libxrandr-dev libfreetype-dev libfontconfig-dev libpng-dev
          xscreensaver util-linux procps
          # The native saver's Debian package: dpkg-shlibdeps computes its dependencies,
          # lintian checks it.
          dpkg-dev lintian
          # Two monitors for Wine, and a screen the module's test grows: an X server with the
          # dummy video driver, and RandR's command line.
          xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils
          # The Windows installers: MSIs made and read, Authenticode signing, test certificates.
          wixl msitools osslsigncode openssl
          # The Wayland program: its client library and protocols, and the compositors,
          # screenshots and keys its tests run with.
          libwayland-dev wayland-protocols pkg-config sway grim wtype weston)

log() { printf '==> %s\n' "$*" >&2; }

ensure_packages() {
    local missing=() p
    for p in "${PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo=sudo
    log "installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
}

configure_and_build() { # dir, cmake arguments...
    local dir="$1"
    shift
    cmake -S "$ROOT" -B "$dir" -Wno-dev "$@" >/dev/null
    cmake --build "$dir" -j "$JOBS" ${TARGET:+--target "$TARGET"}
}

build_native() {
    log "native build (tests with sanitizers)"
    configure_and_build "$BUILD/native" -DCMAKE_BUILD_TYPE=Debug -DNIVORA_SANITIZE=ON
}

build_bench() {
    log "native build (benchmarks)"
    configure_and_build "$BUILD/bench" -DCMAKE_BUILD_TYPE=Release -DNIVORA_TESTS=OFF \
        -DNIVORA_BENCH=ON
}

# The native saver's Debian package, optimised and stripped; prints the .deb's path.
build_package() {
    log "native saver package"
    TARGET=snowsaver configure_and_build "$BUILD/package" -DCMAKE_BUILD_TYPE=Release \
        -DNIVORA_TESTS=OFF >&2
    cmake --build "$BUILD/package" -j "$JOBS" --target snowsaver-wayland >&2
    (cd "$BUILD/package" && cpack -G DEB >&2)
    ls "$BUILD/package"/nivora-snowsaver_*.deb
}

build_windows() {
    log "Windows build"
    configure_and_build "$BUILD/win" -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64-x86_64.cmake"
}

XVFB_PID=""
# A private X display, on a free display number; DISPLAY points at it until stop_xvfb.
# -noreset: by default the server starts over whenever its last client leaves, and refuses a
# client that connects meanwhile ("cannot open the display"); a test's program starting just
# as a probe (xdotool, import, the daemon's command) or the previous program leaves is one.
start_xvfb() {
    local numfile
    numfile=$(mktemp)
    Xvfb -displayfd 3 -screen 0 "${1:-1920x1080x24}" -nolisten tcp -noreset 3>"$numfile" \
        2>/dev/null &
    XVFB_PID=$!
    local i
    for i in $(seq 100); do
        [ -s "$numfile" ] && break
        sleep 0.1
    done
    [ -s "$numfile" ] || { log "Xvfb did not start"; return 1; }
    export DISPLAY=":$(tr -d '\n' <"$numfile")"
    rm -f "$numfile"
}

stop_xvfb() {
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null && wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
}

wine_env() { # prefix
    export WINEPREFIX="$1" WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
}

# The DPI Windows reports to programs started from now on in the current prefix.
wine_logpixels() { # dpi
    local key
    for key in 'HKCU\Control Panel\Desktop' \
        'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
        wine reg add "$key" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 ||
            { log "cannot store LogPixels=$1"; return 1; }
    done
}

# SIZE, WIDTH and HEIGHT from a display size argument (WIDTHxHEIGHT, default 1366x768).
display_size() { # [size]
    SIZE=${1:-1366x768}
    [[ "$SIZE" =~ ^([0-9]+)x([0-9]+)$ ]] ||
        { log "the display's size is WIDTHxHEIGHT, not $SIZE"; return 1; }
    WIDTH=${BASH_REMATCH[1]} HEIGHT=${BASH_REMATCH[2]}
}

# The display's size as display_size takes it, and DPI from a DPI argument (default: 96, or
# 192 above 2560 pixels a side, as a 4K monitor runs at 200 %).
size_and_dpi() { # [size] [dpi]
    display_size "${1:-}" || return 1
    if [ "$WIDTH" -gt 2560 ] || [ "$HEIGHT" -gt 2560 ]; then DPI=${2:-192}; else DPI=${2:-96}; fi
    [[ "$DPI" =~ ^[0-9]+$ ]] || { log "the DPI is a whole number, not $DPI"; return 1; }
}

# A prefix is made once per build tree (that takes a while) and copied afresh for each run,
# so no run sees what an earlier one left behind. Needs DISPLAY. Its windows are not left to
# a window manager: there is none in a private display, and Wine would wait two seconds for
# one whenever a window is hidden. Wine has no Arial, which the labels ask for: its metric
# twin Liberation Sans answers to that name.
fresh_wine_prefix() { # target prefix
    local template="$BUILD/win/wine/template"
    if [ ! -f "$template/.complete-3" ]; then
        log "making a Wine prefix (once per build tree)"
        rm -rf "$template"
        mkdir -p "$(dirname "$template")"
        (wine_env "$template" && wineboot -i >/dev/null 2>&1 &&
            wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 &&
            wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v Arial /d 'Liberation Sans' \
                /f >/dev/null 2>&1 &&
            wineserver -w)
        touch "$template/.complete-3"
    fi
    rm -rf "$1"
    mkdir -p "$(dirname "$1")"
    cp -a "$template" "$1"
}
