#!/usr/bin/env bash
# The Debian package as a player gets it: made with CPack from the build folder, checked by lintian
# (no errors), installed with apt-get, played headless through a short script by an ordinary user with
# a fresh home who starts it as `rimblaze` from a login shell in an empty folder, then removed again.
#   .ci/package.sh BUILD_DIR        (as root)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
rm -f "$build"/rimblaze_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/rimblaze_*.deb)
echo "package: $deb"
dpkg-deb -f "$deb" Description | grep -q "Two players can share" ||
  { echo "the package's description does not mention two players"; exit 1; }
dpkg-deb --contents "$deb" | awk '{print $6}' | grep -v '/$'
lintian --fail-on error "$deb" 2>&1 | grep -v 'running with root privileges' || true
lintian --fail-on error "$deb" >/dev/null 2>&1 || { echo "lintian reports errors"; exit 1; }

DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$deb" >/dev/null
user=rimblaze-player
home=$(mktemp -d /tmp/rimblaze-home.XXXXXX)
cleanup() {
  DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq rimblaze >/dev/null || true
  userdel "$user" 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT
id -u "$user" >/dev/null 2>&1 || useradd --home-dir "$home/home" --create-home --shell /bin/bash "$user"
chmod 755 "$home"
runuser -u "$user" -- mkdir "$home/home/empty"
cat >"$home/keys.txt" <<'KEYS'
5000 tap Enter
5200 tap Enter
5400 tap Enter
5600 tap Enter
5800 tap Enter
6000 type magic
6600 tap Enter
16000 tap Esc
18000 tap n
KEYS
chmod 644 "$home/keys.txt"
code=0
runuser -l "$user" -c "cd ~/empty && rimblaze --headless --script '$home/keys.txt' >../out.txt 2>../err.txt" || code=$?
fail=0
[ "$code" = 0 ] || { echo "the installed game ended with $code:"; cat "$home/home/err.txt"; fail=1; }
grep -qx 'Thanks for playing RimBlaze!' "$home/home/out.txt" || { echo "no farewell"; fail=1; }
[ "$(cat "$home/home/.local/share/rimblaze/player" 2>/dev/null)" = MAGIC ] ||
  { echo "the name is not kept in ~/.local/share/rimblaze/player"; fail=1; }
[ -z "$(ls -A "$home/home/empty")" ] || { echo "written into the working folder: $(ls -A "$home/home/empty")"; fail=1; }
[ $fail = 0 ] && echo "the installed package plays for an ordinary user: $(command -v rimblaze 2>/dev/null || echo /usr/games/rimblaze)"
exit $fail
