#!/usr/bin/env bash
# Sets up a fresh Debian or Ubuntu machine, builds, and plays or tests.
#   ./rimblaze.sh play [game options]   install what is missing, build, start the game
#   ./rimblaze.sh test                  install what is missing, build, run the whole test suite
#   ./rimblaze.sh web build             install what is missing, build the browser version into build-web/site/
#   ./rimblaze.sh web                   the same, then serve it at http://127.0.0.1:8000/
#   ./rimblaze.sh browser-test-tools    install headless Chromium, WebKit's driver and Selenium for the browser checks
#   ./rimblaze.sh relay [options]       install what is missing and run the relay for online games in the
#                                       foreground (UDP and WebSocket on port 7717; --help for its options)
#   ./rimblaze.sh windows [test]        install the mingw-w64 toolchain, Wine and NSIS, build rimblaze.exe, its
#                                       installer and ZIP into build-windows/ (and run its checks under Wine)
set -euo pipefail
cd "$(dirname "$0")"

# What the build needs (the fonts are converted from two of these packages at build time) ...
BUILD_PACKAGES=(build-essential cmake pkg-config libsdl2-dev libx11-dev libpng-dev googletest libgtest-dev libgmock-dev
                libbenchmark-dev hershey-fonts-data console-setup-linux
                libpulse-dev  # the speaker's own client of the sound server
                libxdamage-dev libxtst-dev)  # the last two: the window's X-side timer (bench/tools)
# ... and what the window checks of the test suite run under (the speaker heard through a sound server
# of the check's own: PulseAudio, its client tools, python3 for the recording; ImageMagick for the
# pictures), and the tools that check the menu entry, the metainfo and the manual page.
TEST_PACKAGES=(xvfb xauth xdotool x11-utils imagemagick pulseaudio pulseaudio-utils python3 desktop-file-utils appstream
               man-db
               pipewire pipewire-pulse wireplumber dbus)  # the speaker heard on PipeWire (bench/speaker_heard.sh)
# The relay for online games (tools/relay): Python's asyncio on uvloop, WebSockets, data channels through
# aiortc; its checks are part of the test suite.
RELAY_PACKAGES=(python3 python3-websockets python3-aiortc python3-uvloop)
TEST_PACKAGES+=("${RELAY_PACKAGES[@]}")
# The online checks between network namespaces of their own (run as root): ip, nft for the loss, vde's
# wirefilter (and vdeplug's dpipe and vde_plug to wire it) for the delay.
TEST_PACKAGES+=(iproute2 nftables vde-wirefilter vdeplug)
# The browser version: Debian's emscripten (its optimiser needs node-acorn), terser to shorten the script's
# local names, python3 to serve the site ...
WEB_PACKAGES=(emscripten node-acorn node-terser python3)
# ... and the browser checks of the test suite, in Chromium and in WebKit (they skip where these are missing).
BROWSER_TEST_PACKAGES=(chromium chromium-driver python3-selenium webkit2gtk-driver xvfb)

# The Windows build, cross-compiled with mingw-w64 (the POSIX threads flavour, for std::thread), zlib for it,
# Wine to run the build's tools and the checks, NSIS for the installer, a virtual display and xdotool for the
# window's check, Python for its reading of the Start-menu link; SDL2 and libpng come from their Debian source
# packages (apt-get source, which dpkg-dev unpacks), built once into build-windows/deps.
WINDOWS_PACKAGES=(cmake g++-mingw-w64-x86-64-posix mingw-w64-tools libz-mingw-w64-dev wine wine64 nsis dpkg-dev
                  hershey-fonts-data console-setup-linux unzip binutils xvfb xdotool python3)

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

build() {  # build DIR [target...]: the named targets only (the game and its pictures to play), or everything
  local dir=$1; shift
  local targets=()
  [ $# -gt 0 ] && targets=(--target "$@")
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$dir" -j "$(nproc)" "${targets[@]}"
}

web_build() {
  install_missing "${BUILD_PACKAGES[@]}" "${WEB_PACKAGES[@]}"
  # The font source and the pictures are made by native tools: build those natively first.
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j "$(nproc)" --target rimblaze_fonts pictures
  export NODE_PATH=/usr/share/nodejs
  emcmake cmake -S . -B build-web -DRIMBLAZE_WEB=ON -DCMAKE_BUILD_TYPE=Release -DRIMBLAZE_NATIVE_DIR="$PWD/build" \
    >/dev/null
  cmake --build build-web -j "$(nproc)"
  echo "The browser version is in build-web/site/ (a static site: serve the folder over HTTP)"
}

windows_build() {  # windows_build [test]
  install_missing "${WINDOWS_PACKAGES[@]}"
  # Wine keeps its Windows in a prefix of the build's own, quiet, and needs no display.
  export WINEPREFIX=${WINEPREFIX:-$PWD/build-windows/wine} WINEDEBUG=${WINEDEBUG:--all}
  local start=$SECONDS
  cmake/windows/build_deps.sh "$PWD/build-windows/deps"
  cmake -S . -B build-windows -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DRIMBLAZE_BENCH=OFF -DRIMBLAZE_WINEPREFIX="$WINEPREFIX" >/dev/null
  cmake --build build-windows -j "$(nproc)"
  (cd build-windows && cpack >/dev/null)
  echo "Built in $((SECONDS - start)) s: build-windows/rimblaze.exe, $(cd build-windows && ls RimBlaze-*-windows-x64.*)"
  if [ "${1:-}" = test ]; then
    cd build-windows && ctest --output-on-failure -j "$(nproc)" -L windows --timeout 600 --repeat until-pass:2
  fi
}

cmd=${1:-play}
[ $# -gt 0 ] && shift
case "$cmd" in
  play)
    install_missing "${BUILD_PACKAGES[@]}"
    build build rimblaze pictures  # the game and the pictures it loads, not the tests and benchmarks
    cd build && exec ./rimblaze "$@"
    ;;
  test)
    install_missing "${BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}"
    build build
    # A check that fails is run once more before it counts: the window and browser checks drive real
    # windows and browsers in real time, and a machine loaded by a dozen at once can starve one of them.
    # A check that fails twice fails the suite; the deterministic ones (golden, corpus) fail both times.
    cd build && ctest --output-on-failure -j "$(nproc)" --timeout 600 --repeat until-pass:2
    ;;
  browser-test-tools)
    install_missing "${BROWSER_TEST_PACKAGES[@]}"
    ;;
  relay)
    install_missing "${RELAY_PACKAGES[@]}"
    exec /usr/bin/python3 tools/relay/relay.py "$@"
    ;;
  web)
    web_build
    [ "${1:-}" = build ] && exit 0
    echo "Serving the game at http://127.0.0.1:8000/ (Ctrl+C stops)"
    exec python3 -m http.server 8000 --bind 127.0.0.1 --directory build-web/site
    ;;
  windows)
    windows_build "$@"
    ;;
  *)
    echo "usage: $0 play [options] | test | web [build] | browser-test-tools | relay [options] | windows [test]" >&2
    exit 2
    ;;
esac
