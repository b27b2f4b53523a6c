#!/usr/bin/env bash
# The Windows installer and ZIP, made by CPack from the build: the installer has the 64-bit stub and is at
# most 3 MB; neither holds a Linux-only file; installed silently under Wine it puts the program, its
# pictures and the Start-menu link in place, the installed game finds its pictures (a golden session
# played from the install folder leaves the native trace), and the uninstaller takes it all away again.
#   check_installer.sh BUILD_DIR WORK_DIR GOLDEN_DIR      (under Wine, with WINEPREFIX set)
set -u
build=$1 work=$2 golden=$3
rm -rf "$work" && mkdir -p "$work" || exit 1
: "${WINEPREFIX:?check_installer: WINEPREFIX is not set}"
status=0
fail() { echo "$*"; status=1; }

(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work" >cpack.log 2>&1) || { cat "$work/cpack.log"; exit 1; }
installer=$(ls "$work"/RimBlaze-*-windows-x64.exe 2>/dev/null | head -n 1)
zip=$(ls "$work"/RimBlaze-*-windows-x64.zip 2>/dev/null | head -n 1)
[ -n "$installer" ] && [ -n "$zip" ] || { echo "cpack made no installer or no ZIP"; ls "$work"; exit 1; }
size=$(stat -c %s "$installer")
echo "installer: $size bytes"
[ "$size" -le 3000000 ] || fail "the installer is $size bytes, more than 3 MB"
x86_64-w64-mingw32-objdump -f "$installer" | grep -q 'pei-x86-64' || fail "the installer's stub is not 64-bit"

unzip -Z1 "$zip" >"$work/zip.txt" || exit 1
for want in bin/rimblaze.exe share/rimblaze/court.scn share/rimblaze/dunk.scn README.txt LICENSE.txt; do
  grep -q "/$want\$" "$work/zip.txt" || fail "the ZIP lacks $want"
done
if grep -E '\.desktop$|\.6(\.gz)?$|metainfo|/man/' "$work/zip.txt"; then fail "the ZIP holds Linux-only files"; fi

# Installed silently into a folder of the check's own.
target='C:\RimBlazeCheck'
folder=$WINEPREFIX/drive_c/RimBlazeCheck
rm -rf "$folder"
# Wine's programs never get this check's own output: a process the installer or the uninstaller leaves
# behind (the uninstaller goes on in the background) would keep it open, and CTest would wait on it.
wine "$installer" /S "/D=$target" </dev/null >>"$work/wine.log" 2>&1 || fail "the installer failed"
for want in bin/rimblaze.exe share/rimblaze/court.scn share/rimblaze/dunk.scn README.txt Uninstall.exe; do
  [ -f "$folder/$want" ] || fail "the installed tree lacks $want"
done
menu=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/RimBlaze
[ -f "$menu/RimBlaze.lnk" ] || fail "no Start-menu link"

# The game as the link starts it (in the install folder, whose pictures are under share\rimblaze), the
# name in the player's %APPDATA%\rimblaze.
appdata=$(winepath -u "$(wine cmd /c 'echo %APPDATA%' </dev/null 2>>"$work/wine.log" | tr -d '\r')" 2>>"$work/wine.log")
mkdir -p "$appdata/rimblaze" && printf 'AL' >"$appdata/rimblaze/player"
(cd "$folder" && wine 'C:\RimBlazeCheck\bin\rimblaze.exe' --headless --script "$golden/whole_match.script" --seed 3 \
  --trace "$work/trace.txt" >"$work/stdout.txt" 2>"$work/stderr.txt" </dev/null) || fail "the installed game failed: $(cat "$work/stderr.txt")"
cmp -s "$golden/whole_match.trace" "$work/trace.txt" || fail "the installed game's trace differs from whole_match.trace"
rm -rf "$appdata/rimblaze"

# The uninstaller copies itself away and goes on in the background: its work is waited for, a while at most.
wine "$folder/Uninstall.exe" /S </dev/null >>"$work/wine.log" 2>&1 || fail "the uninstaller failed"
for _ in $(seq 1 100); do
  [ -e "$folder/bin/rimblaze.exe" ] || [ -e "$menu/RimBlaze.lnk" ] || break
  sleep 0.3
done
[ -e "$folder/bin/rimblaze.exe" ] && fail "the uninstaller left the program"
[ -e "$menu/RimBlaze.lnk" ] && fail "the uninstaller left the Start-menu link"
exit $status
