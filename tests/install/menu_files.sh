#!/bin/bash
# The menu entry, the AppStream metainfo and the manual page as the desktop, software centres and man
# read them: both files validate, and the manual page renders with every warning on and none given.
#   menu_files.sh SOURCE_DIR BINARY WORK_DIR
# Skipped (code 77) where desktop-file-validate, appstreamcli or man is missing.
set -u
# shellcheck source=tests/support/missing_tool.sh
source "$(dirname "$0")/../support/missing_tool.sh"
source=$1 binary=$2 work=$3
for tool in desktop-file-validate appstreamcli man; do
  command -v $tool >/dev/null || missing_tool $tool
done
rm -rf "$work" && mkdir -p "$work" || exit 1
id=org.example.rimblaze
fail=0
desktop-file-validate "$source/dist/$id.desktop" >"$work/desktop.txt" 2>&1
[ $? = 0 ] && [ ! -s "$work/desktop.txt" ] || { echo "desktop-file-validate:"; cat "$work/desktop.txt"; fail=1; }
# Pedantic, all but the home page's address, which only a real domain could answer (--no-net).
appstreamcli validate --pedantic --no-net "$source/dist/$id.metainfo.xml" >"$work/metainfo.txt" 2>&1 ||
  { echo "appstreamcli validate --pedantic:"; cat "$work/metainfo.txt"; fail=1; }
grep -qE '^[PWE]:' "$work/metainfo.txt" && { echo "appstreamcli has remarks:"; cat "$work/metainfo.txt"; fail=1; }
grep -q '<control>gamepad</control>' "$source/dist/$id.metainfo.xml" || { echo "the metainfo lists no gamepad"; fail=1; }
# The dock ties the window to the entry by its class, which is the program's name.
grep -qx 'StartupWMClass=rimblaze' "$source/dist/$id.desktop" || { echo "no StartupWMClass=rimblaze"; fail=1; }
grep -q 'Categories=Game;SportsGame;' "$source/dist/$id.desktop" || { echo "not in Game;SportsGame"; fail=1; }
# The second action of the entry starts a game of two.
grep -q '^Actions=TwoPlayers;$' "$source/dist/$id.desktop" || { echo "no Two players action"; fail=1; }
sed -n '/^\[Desktop Action TwoPlayers\]$/,$p' "$source/dist/$id.desktop" | grep -q '^Exec=rimblaze --players 2$' ||
  { echo "the Two players action does not start rimblaze --players 2"; fail=1; }
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$source/dist/$id.metainfo.xml" ||
  { echo "the metainfo does not launch $id.desktop"; fail=1; }
MANWIDTH=80 man --warnings -l "$source/dist/rimblaze.6" >"$work/man.txt" 2>"$work/man_warnings.txt"
[ $? = 0 ] && [ ! -s "$work/man_warnings.txt" ] || { echo "man --warnings:"; cat "$work/man_warnings.txt"; fail=1; }
# Every option the program lists is in the manual page.
options=$("$binary" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
[ -n "$options" ] || { echo "no options listed by --help"; fail=1; }
for option in $options; do
  grep -qF -- "${option//-/\\-}" "$source/dist/rimblaze.6" || { echo "the manual page lacks $option"; fail=1; }
done
exit $fail
