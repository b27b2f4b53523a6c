#!/usr/bin/env bash
# Sets up a fresh Debian or Ubuntu machine, builds, and plays or tests.
#   ./rimblaze.sh play [game options]   install what is missing, build, start the game
#   ./rimblaze.sh test                  install what is missing, build, run the whole test suite
set -euo pipefail
cd "$(dirname "$0")"

# What the build needs (the fonts are converted from two of these packages at build time) ...
BUILD_PACKAGES=(build-essential cmake pkg-config libsdl2-dev libx11-dev libpng-dev googletest libgtest-dev libgmock-dev
                libbenchmark-dev hershey-fonts-data console-setup-linux)
# ... and what the window checks of the test suite run under, and the tools that check the menu entry,
# the metainfo and the manual page.
TEST_PACKAGES=(xvfb xauth xdotool x11-utils desktop-file-utils appstream man-db)

install_missing() {  # install_missing PACKAGE...
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
}

build() {  # build DIR [cmake options...]
  local dir=$1; shift
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$(nproc)"
}

cmd=${1:-play}
[ $# -gt 0 ] && shift
case "$cmd" in
  play)
    install_missing "${BUILD_PACKAGES[@]}"
    build build
    cd build && exec ./rimblaze "$@"
    ;;
  test)
    install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    build build
    cd build && ctest --output-on-failure -j "$(nproc)" --timeout 600
    ;;
  *)
    echo "usage: $0 play [options] | test" >&2
    exit 2
    ;;
esac
