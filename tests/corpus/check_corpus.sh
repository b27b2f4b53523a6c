#!/usr/bin/env bash
# Plays sessions of the corpus headless, each in a fresh folder, and compares what each left with its
# kept fixtures: the trace byte for byte (NAME.trace), and in NAME.sums the exit code and the BLAKE2 hashes of
# the standard output and error, the WAV, the name files afterwards and every screen it captured.
#   check_corpus.sh BINARY BUILD_DIR WORK_DIR SESSION...    (SESSION: a script's name without .script)
# With RIMBLAZE_CORPUS_UPDATE=1 the fixtures are written anew (tests/corpus/remake.sh does this; only
# after a change that is meant to alter the game, said in its commit).
set -u
binary=$1 build=$2 work=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
sessions=$here/sessions
command -v b2sum >/dev/null || { echo "check_corpus: b2sum (coreutils) is not installed"; exit 1; }

header() { sed -n "s/^# $1: //p" "$2" | head -n 1; }

status=0
for name in "$@"; do
  script=$sessions/$name.script
  dir=$work/$name
  rm -rf "$dir" && mkdir -p "$dir" || exit 1
  ln -s "$build/court.scn" "$build/dunk.scn" "$dir/" || exit 1
  # The name files it starts with, written as the header gives them (\n and \r for line ends).
  printf '%b' "$(header player "$script")" >"$dir/player"
  grep -q '^# player2: ' "$script" && printf '%b' "$(header player2 "$script")" >"$dir/player2"
  read -r -a options <<<"$(header options "$script")"
  (cd "$dir" && "$binary" --headless --script "$script" --trace trace.txt --wav sound.wav "${options[@]}" \
    >stdout.txt 2>stderr.txt </dev/null)
  code=$?
  bad=0
  # Every hash in one go: the fixed files first, then the captures in name order.
  files=(stdout.txt stderr.txt sound.wav player)
  [ -e "$dir/player2" ] && files+=(player2)
  for shot in "$dir"/*.png; do [ -e "$shot" ] && files+=("${shot##*/}"); done
  { echo "exit $code"; (cd "$dir" && b2sum -l 256 "${files[@]}") | sed 's/^\([0-9a-f]*\)  \(.*\)$/\2 \1/'; } >"$dir/sums"
  if [ "${RIMBLAZE_CORPUS_UPDATE:-0}" = 1 ]; then
    cp "$dir/trace.txt" "$sessions/$name.trace" && cp "$dir/sums" "$sessions/$name.sums" || exit 1
  else
    if ! cmp -s "$sessions/$name.trace" "$dir/trace.txt"; then
      echo "$name: the trace differs from $sessions/$name.trace:"
      diff "$sessions/$name.trace" "$dir/trace.txt" | head -n 10
      bad=1
    fi
    if ! cmp -s "$sessions/$name.sums" "$dir/sums"; then
      echo "$name: what it left differs from $sessions/$name.sums (a capture, the sound, a name file or the output):"
      diff "$sessions/$name.sums" "$dir/sums" | head -n 10
      bad=1
    fi
  fi
  # What matched is let go; a failed session's folder stays for a look.
  if [ $bad -eq 0 ]; then rm -f "$dir/sound.wav"; else status=1; fi
done
exit $status
