#!/usr/bin/env bash
# Sourced by ./run and ./test: installs the missing Debian packages, then configures and builds into build/.
set -euo pipefail

STUNDIX_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
STUNDIX_BUILD="$STUNDIX_ROOT/build"

# What ./run needs to build and start the program.
STUNDIX_PACKAGES=(
    g++ cmake make
    qt6-base-dev libqt6sql6-sqlite qt6-qpa-plugins qt6-translations-l10n
    libgl-dev libsqlite3-dev libxcb1-dev pkgconf fonts-liberation
    xvfb xauth
)

# TEST PACKAGES: what only ./test needs on top (tests, benchmarks, fuzzing, accessibility, the
# help compiler, the install and package checks). Packages for tests go here, not above.
STUNDIX_TEST_PACKAGES=(
    libbenchmark-dev poppler-utils fp-utils
    dbus-daemon at-spi2-core python3-pyatspi
    clang libclang-rt-14-dev
    desktop-file-utils appstream dpkg-dev
    nodejs libreoffice-calc-nogui timewarrior
    openbox xdotool imagemagick x11-utils python3 faketime
)
# The holiday test installs its reference with npm, which Debian ships apart from nodejs.
command -v npm >/dev/null 2>&1 || STUNDIX_TEST_PACKAGES+=(npm)

# stundix_install_packages [EXTRA…]: installs what is missing of STUNDIX_PACKAGES and EXTRA.
stundix_install_packages() {
    local missing=() pkg
    for pkg in "${STUNDIX_PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    echo "Fehlende Pakete werden installiert: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo=(sudo)
        else
            echo "Fehler: Es fehlen Pakete (${missing[*]}), und ohne root-Rechte oder sudo können sie nicht installiert werden." >&2
            exit 1
        fi
    fi
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

stundix_build() {
    cmake -S "$STUNDIX_ROOT" -B "$STUNDIX_BUILD" "$@" >/dev/null
    cmake --build "$STUNDIX_BUILD" --parallel "$(nproc)"
}
