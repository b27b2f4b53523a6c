#!/usr/bin/env bash
# The Windows program as built: it needs only Windows' own DLLs, is a window program (not a console one),
# carries its version information and its icon at four sizes, is at most 6 MB stripped, and prints its
# --help under Wine with plain line ends.
#   check_program.sh RIMBLAZE_EXE OBJDUMP STRIP WORK_DIR
set -u
exe=$1 objdump=$2 strip=$3 work=$4
rm -rf "$work" && mkdir -p "$work" || exit 1
status=0
fail() { echo "$*"; status=1; }

# The DLLs every Windows has; anything else would have to be shipped beside the program.
own="advapi32 gdi32 imm32 kernel32 msvcrt ole32 oleaut32 setupapi shell32 user32 version winmm"
dlls=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sed 's/\.dll$//')
[ -n "$dlls" ] || fail "no imported DLLs listed for $exe"
for dll in $dlls; do
  case " $own " in *" $dll "*) ;; *) fail "rimblaze.exe needs $dll.dll, which Windows does not have" ;; esac
done
"$objdump" -p "$exe" | grep -q 'Subsystem[[:space:]]*00000002' || fail "rimblaze.exe is not a window (GUI) program"

"$strip" -o "$work/rimblaze.exe" "$exe" || exit 1
size=$(stat -c %s "$work/rimblaze.exe")
echo "rimblaze.exe stripped: $size bytes"
[ "$size" -le 6000000 ] || fail "rimblaze.exe is $size bytes stripped, more than 6 MB"

# The resources: the version information and the icon's four images (PNGs, one per size).
"${objdump%objdump}objcopy" -O binary -j .rsrc "$exe" "$work/resources.bin" || fail "rimblaze.exe has no resources"
strings -e l "$work/resources.bin" | grep -qx 'ProductVersion' || fail "rimblaze.exe carries no version information"
pngs=$(LC_ALL=C grep -obUa 'IHDR' "$work/resources.bin" | wc -l)
[ "$pngs" -ge 4 ] || fail "rimblaze.exe carries $pngs icon images, not the four sizes"

wine "$exe" --help >"$work/help.txt" 2>"$work/help.err" </dev/null || fail "rimblaze.exe --help failed: $(cat "$work/help.err")"
head -n 1 "$work/help.txt" | grep -q '^Usage: rimblaze' || fail "rimblaze.exe --help printed: $(head -c 200 "$work/help.txt")"
if grep -q $'\r' "$work/help.txt"; then fail "rimblaze.exe --help wrote CR LF line ends"; fi
grep -qF '%APPDATA%\rimblaze\rimblaze.conf,' "$work/help.txt" || fail "rimblaze.exe --help does not say where %APPDATA% keeps the settings"
exit $status
