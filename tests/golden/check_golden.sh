#!/usr/bin/env bash
# Plays one golden session headless in a fresh folder and compares what it wrote, byte for byte,
# with the kept fixtures: the trace, what reached standard output, and the name file afterwards (and the
# second player's, in a two-player session).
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
if [ "${RIMBLAZE_GOLDEN_UPDATE:-0}" = 1 ]; then
  cp "$work/trace.txt" "$here/$name.trace"
  cp "$work/stdout.txt" "$here/$name.out"
  cp "$work/player" "$here/$name.player"
  [ -e "$work/player2" ] && cp "$work/player2" "$here/$name.player2"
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
exit $status
