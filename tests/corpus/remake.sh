#!/usr/bin/env bash
# Remakes the corpus of sessions: the scripts from corpus_maker's seeds, then every session's trace and
# sums from the game as it plays now. Run it only after a change that is meant to alter the game, or
# after a change to corpus_maker, and say in the commit why the corpus moved.
#   tests/corpus/remake.sh [BUILD_DIR]        (default: build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=$(cd "${1:-build}" && pwd)
cmake --build "$build" --target rimblaze corpus_maker
sessions=tests/corpus/sessions
rm -rf "$sessions" && mkdir -p "$sessions"
"$build/corpus_maker" "$sessions"
names=()
for script in "$sessions"/*.script; do
  name=${script##*/}
  names+=("${name%.script}")
done
RIMBLAZE_CORPUS_UPDATE=1 tests/corpus/check_corpus.sh "$build/rimblaze" "$build" "$build/artifacts/corpus" "${names[@]}"
echo "remade ${#names[@]} sessions in $sessions"
