#!/usr/bin/env bash
# Builds SDL2 and libpng for the Windows build once, from Debian's own source packages (and GoogleTest
# from Debian's googletest), into
# DEPS (build-windows/deps by default): DEPS/src holds the sources, DEPS/prefix the static libraries.
# A second run finds DEPS/prefix/.done and does nothing.
#   cmake/windows/build_deps.sh [DEPS]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
deps=$(mkdir -p "${1:-$root/build-windows/deps}" && cd "${1:-$root/build-windows/deps}" && pwd)
prefix=$deps/prefix
toolchain=$root/cmake/mingw-w64.cmake
jobs=${JOBS:-$(nproc)}
[ -f "$prefix/.done" ] && exit 0

# apt-get source reads the deb-src entries: add one for the machine's own Debian mirror when there is none,
# written the way the machine's own sources are (deb822 .sources or one-line .list).
has_deb_src() {
  grep -qsE '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/*.list \
    /etc/apt/sources.list.d/*.sources
}
add_deb_src() {
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  local deb822=/etc/apt/sources.list.d/debian.sources
  if [ -f "$deb822" ]; then
    # The first stanza of the machine's Debian sources, its type turned to deb-src.
    awk 'BEGIN{RS=""; ORS="\n"} NR==1 {sub(/Types:[^\n]*/, "Types: deb-src"); print; exit}' "$deb822" |
      "${sudo[@]}" tee /etc/apt/sources.list.d/rimblaze-deb-src.sources >/dev/null
  else
    grep -hE '^[[:space:]]*deb[[:space:]]' /etc/apt/sources.list | grep -v security | head -n 1 |
      sed -E 's/^[[:space:]]*deb[[:space:]]/deb-src /' |
      "${sudo[@]}" tee /etc/apt/sources.list.d/rimblaze-deb-src.list >/dev/null
  fi
  "${sudo[@]}" apt-get update -qq
}

fetch() {  # fetch SOURCE-PACKAGE: its unpacked folder in DEPS/src
  local pkg=$1 dir
  dir=$(find "$deps/src" -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -n 1)
  if [ -z "$dir" ]; then
    has_deb_src || add_deb_src
    (cd "$deps/src" && apt-get source -qq "$pkg" >/dev/null 2>&1) || { echo "apt-get source $pkg failed" >&2; exit 1; }
    dir=$(find "$deps/src" -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -n 1)
  fi
  echo "$dir"
}

mkdir -p "$deps/src" "$prefix"
start=$SECONDS
sdl=$(fetch libsdl2)
png=$(fetch libpng1.6)

# SDL2, static only, with what a Windows game uses (Direct3D, WASAPI, XInput come by default).
cmake -S "$sdl" -B "$deps/build-sdl2" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_UNINSTALL=ON \
  >"$deps/sdl2.log"
cmake --build "$deps/build-sdl2" -j "$jobs" >>"$deps/sdl2.log"
cmake --install "$deps/build-sdl2" >>"$deps/sdl2.log"

# libpng, static, on Debian's zlib for mingw (libz-mingw-w64-dev).
cmake -S "$png" -B "$deps/build-png" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
  >"$deps/png.log"
cmake --build "$deps/build-png" -j "$jobs" >>"$deps/png.log"
cmake --install "$deps/build-png" >>"$deps/png.log"

# GoogleTest and GoogleMock for the unit tests under Wine, from Debian's own sources of them (googletest).
if [ -d /usr/src/googletest ]; then
  cmake -S /usr/src/googletest -B "$deps/build-gtest" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -Dgtest_disable_pthreads=OFF >"$deps/gtest.log"
  cmake --build "$deps/build-gtest" -j "$jobs" >>"$deps/gtest.log"
  cmake --install "$deps/build-gtest" >>"$deps/gtest.log"
fi

echo "SDL2, libpng and GoogleTest for Windows built in $((SECONDS - start)) s into $prefix"
touch "$prefix/.done"
