#!/usr/bin/env bash
# Plays one golden session headless in a fresh folder and compares what it wrote, byte for byte,
# with the kept fixtures: the trace, what reached standard output, the name file afterwards (and the
# second player's, in a two-player session), and every picture its script shoots (NAME.shots: one line
# "file sha256" per file, in the order the script first names them), so that figures left behind on the
# court show even where the trace is the same.
#   check_golden.sh BINARY BUILD_DIR WORK_DIR NAME [game options...]
# With RIMBLAZE_GOLDEN_UPDATE=1 the fixtures are written anew instead (only after a change that
# is meant to alter the game).
set -u
binary=$1 build=$2 work=$3 name=$4
shift 4
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work" && mkdir -p "$work" || exit 1
cp "$build/court.scn" "$build/dunk.scn" "$work/" || exit 1
printf 'AL' >"$work/player"
(cd "$work" && "$binary" --headless --script "$here/$name.script" --trace trace.txt "$@" >stdout.txt 2>stderr.txt </dev/null)
code=$?
# The files the script shoots, each once: the rest of a shot line after its one blank.
shots=$(sed -n 's/^[0-9][0-9]* shot //p' "$here/$name.script" | awk '!seen[$0]++')
# One "file sha256" line per shot file, or "file missing" for one the run did not write.
hash_shots() {
  local file
  while IFS= read -r file; do
    [ -n "$file" ] || continue
    if [ -f "$work/$file" ]; then
      printf '%s %s\n' "$file" "$(sha256sum <"$work/$file" | cut -d' ' -f1)"
    else
      printf '%s missing\n' "$file"
    fi
  done <<<"$shots"
}
hash_shots >"$work/shots.txt"
if [ "${RIMBLAZE_GOLDEN_UPDATE:-0}" = 1 ]; then
  cp "$work/trace.txt" "$here/$name.trace"
  cp "$work/stdout.txt" "$here/$name.out"
  cp "$work/player" "$here/$name.player"
  [ -e "$work/player2" ] && cp "$work/player2" "$here/$name.player2"
  if [ -s "$work/shots.txt" ]; then cp "$work/shots.txt" "$here/$name.shots"; else rm -f "$here/$name.shots"; fi
  exit 0
fi
status=0
[ "$code" = 0 ] || { echo "exit code $code, expected 0"; cat "$work/stderr.txt"; status=1; }
[ -s "$work/stderr.txt" ] && { echo "unexpected standard error:"; cat "$work/stderr.txt"; status=1; }
for kind in trace:trace.txt out:stdout.txt player:player; do
  fixture=$here/$name.${kind%%:*} got=$work/${kind#*:}
  if ! cmp -s "$fixture" "$got"; then
    echo "$got differs from $fixture:"
    diff "$fixture" "$got" | head -n 20
    status=1
  fi
done
# A two-player session keeps the second name beside the first; a session of one never writes one.
if [ -e "$here/$name.player2" ]; then
  cmp -s "$here/$name.player2" "$work/player2" || { echo "$work/player2 differs from $here/$name.player2"; status=1; }
elif [ -e "$work/player2" ]; then
  echo "a one-player session wrote a second name file"
  status=1
fi
# A session whose script shoots pictures keeps their hashes; one that shoots none keeps no hash file.
if [ -e "$here/$name.shots" ]; then
  if ! cmp -s "$here/$name.shots" "$work/shots.txt"; then
    echo "the pictures differ from $here/$name.shots (they are in $work):"
    diff "$here/$name.shots" "$work/shots.txt" | head -n 20
    status=1
  fi
elif [ -s "$work/shots.txt" ]; then
  echo "the script shoots pictures but there is no $here/$name.shots to compare them with"
  status=1
fi
exit $status
