#!/usr/bin/env bash
# Plays the corpus's one-player sessions with two builds of the game and lists every session whose
# trace, sound, output, name file or captures differ between them, each with what moved. For a change
# meant to leave play alone, the list is empty; for one that mends something, it shows what it reached.
#   tests/corpus/compare_builds.sh OLD_BUILD_DIR NEW_BUILD_DIR [WORK_DIR]
# With NORMALISE=1 the sessions are first made into ones that no key rule can tell apart: a key let go
# in the millisecond of its press is let go a millisecond later, and a line end at the end of a
# starting name file is left out.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
old=$(cd "$1" && pwd) new=$(cd "$2" && pwd)
work=${3:-$(mktemp -d)}
rm -rf "$work" && mkdir -p "$work"
for side in old new; do
  mkdir -p "$work/$side/sessions"
  cp "$here/check_corpus.sh" "$work/$side/"
  for script in "$here"/sessions/[0-9]*.script; do
    if [ "${NORMALISE:-0}" = 1 ]; then
      awk '/^#/ { sub(/(\\r)?\\n$/, ""); print; next }
           { if ($2 == "press") pressed[$1 " " $3] = 1
             if ($2 == "release" && (($1 " " $3) in pressed)) $1 = $1 + 1
             print }' "$script" >"$work/$side/sessions/${script##*/}.tmp"
      { grep '^#' "$work/$side/sessions/${script##*/}.tmp" || true
        grep -v '^#' "$work/$side/sessions/${script##*/}.tmp" | sort -s -n -k1,1; } >"$work/$side/sessions/${script##*/}"
      rm "$work/$side/sessions/${script##*/}.tmp"
    else
      cp "$script" "$work/$side/sessions/"
    fi
  done
done
names=()
for script in "$work"/new/sessions/*.script; do
  name=${script##*/}
  names+=("${name%.script}")
done
RIMBLAZE_CORPUS_UPDATE=1 "$work/old/check_corpus.sh" "$old/rimblaze" "$old" "$work/old/play" "${names[@]}" >/dev/null
RIMBLAZE_CORPUS_UPDATE=1 "$work/new/check_corpus.sh" "$new/rimblaze" "$new" "$work/new/play" "${names[@]}" >/dev/null
moved=0
for name in "${names[@]}"; do
  what=""
  cmp -s "$work/old/sessions/$name.trace" "$work/new/sessions/$name.trace" || what+=" trace"
  what+=$(diff "$work/old/sessions/$name.sums" "$work/new/sessions/$name.sums" | sed -n 's/^> \([^ ]*\) .*/ \1/p' |
    tr -d '\n' || true)
  if [ -n "$what" ]; then
    echo "$name:$what"
    moved=$((moved + 1))
  fi
done
echo "compare_builds: ${#names[@]} sessions, $moved moved (the plays are in $work)"
