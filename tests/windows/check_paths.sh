#!/usr/bin/env bash
# Windows paths as the player types them, under Wine: the NUL device takes any number of outputs,
# C:\ paths are understood, one file named twice (letters of another case, another spelling) is refused
# as the same file, and a name beyond ASCII is written under its own name (UTF-8 inside, wide outside).
#   check_paths.sh GAME BUILD_DIR WORK_DIR GOLDEN_DIR     (GAME: rimblaze.exe through the emulator)
set -u
game=$1 build=$2 work=$3 golden=$4
rm -rf "$work" && mkdir -p "$work" || exit 1
: "${WINEPREFIX:?check_paths: WINEPREFIX is not set}"
cp "$build/court.scn" "$build/dunk.scn" "$work/" || exit 1
printf 'AL' >"$work/player"
drive=$WINEPREFIX/drive_c
status=0
play() {  # play OPTIONS...: the golden whole match with these outputs; its exit code
  (cd "$work" && "$game" --headless --script "$golden/whole_match.script" --seed 3 "$@" >stdout.txt 2>stderr.txt </dev/null)
}
#        expected-code  options
cases=(
  "0|--trace NUL --wav NUL"
  "2|--trace C:\\rimblaze-check.txt --wav c:\\RIMBLAZE-CHECK.TXT"
  "2|--trace trace.txt --wav ./Trace.TXT"
  "0|--trace C:\\rimblaze-check-ř.txt"
)
for entry in "${cases[@]}"; do
  want=${entry%%|*}
  read -r -a options <<<"${entry#*|}"
  play "${options[@]}"
  code=$?
  if [ "$code" != "$want" ]; then
    echo "${options[*]}: exit code $code, expected $want: $(cat "$work/stderr.txt")"
    status=1
  fi
  if [ "$want" = 2 ] && ! grep -q 'is the same file as' "$work/stderr.txt"; then
    echo "${options[*]}: not refused as the same file: $(cat "$work/stderr.txt")"
    status=1
  fi
done
# The name beyond ASCII holds the whole match's trace, under that very name.
cmp -s "$golden/whole_match.trace" "$drive/rimblaze-check-ř.txt" || { echo "no trace at C:\\rimblaze-check-ř.txt"; status=1; }
rm -f "$drive/rimblaze-check-ř.txt" "$drive/rimblaze-check.txt"
exit $status
