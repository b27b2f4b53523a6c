#!/bin/bash
# The name file's rewrite as an ordinary user meets it, one small folder per case (each the game's own, with
# its pictures): a writable "player" in a folder the user cannot write is rewritten in place; a
# write-protected one stays untouched and stops the game; a link stays and the file it leads to gets the
# name; the file keeps its permissions and its other names (hard links); a link
# planted at the old temporary name in a shared folder is never followed, and two games in one folder
# never share a temporary file.
#   name_rewrite.sh BINARY BUILD_DIR WORK_DIR
# Run by root, the cases run as an ordinary user (ordinary_user.sh); skipped (code 77) when that cannot be done.
set -u
binary=$1 build=$2 work=$3
scratch_name=rimblaze-rewrite
# shellcheck source=tests/install/ordinary_user.sh
source "$(dirname "$0")/ordinary_user.sh"
# The game, its pictures and the keys, where the ordinary user may read them.
mkdir -p "$work/game" && cp "$binary" "$build/court.scn" "$build/dunk.scn" "$work/game/" || exit 1
chmod -R a+rX "$work/game"
printf '5000 tap Enter\n5200 tap Enter\n5400 tap Enter\n5600 tap Enter\n5800 tap Enter\n6000 type jordan\n' >"$work/keys.txt"
printf '6600 tap Enter\n16000 tap Esc\n18000 tap n\n' >>"$work/keys.txt"
chmod 644 "$work/keys.txt"
mkdir -p "$work/cases" "$work/home"
[ ${#runner[@]} -gt 0 ] && chown "$user:" "$work/cases" "$work/home"
as_user test -w "$work/cases" || { echo "the ordinary user cannot reach $work"; exit 77; }

fail=0
check() {  # check WHAT COMMAND...
  local what=$1; shift
  "$@" || { echo "FAILED: $what"; fail=1; }
}
# play CASE FOLDER: the game run by the ordinary user from FOLDER, typing JORDAN; code, out, err beside.
play() {
  (cd "$2" && as_user env -i PATH=/usr/bin:/bin HOME="$work/home" RIMBLAZE_DATA="$work/game" \
      ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} ${UBSAN_OPTIONS:+UBSAN_OPTIONS=$UBSAN_OPTIONS} \
      "$work/game/rimblaze" --headless --script "$work/keys.txt" </dev/null >"$work/$1.out" 2>"$work/$1.err")
  echo $? >"$work/$1.code"
}
said_goodbye() {  # said_goodbye CASE
  [ "$(cat "$work/$1.code")" = 0 ] && grep -q '^Thanks for playing RimBlaze!$' "$work/$1.out" ||
    { echo "$1: exit code $(cat "$work/$1.code"):"; cat "$work/$1.err"; return 1; }
}
holds() { [ "$(cat "$1")" = "$2" ] || { echo "$1 holds \"$(cat "$1")\", not \"$2\""; return 1; }; }
only() {  # only FOLDER NAMES...: the folder holds exactly these names (besides the game's pictures)
  local want got
  want=$(printf '%s\n' "${@:2}" | sort) got=$(find "$1" -mindepth 1 -maxdepth 1 -printf '%f\n' | grep -vx 'court\.scn\|dunk\.scn' | sort)
  [ "$want" = "$got" ] || { echo "$1 holds: $(echo $got)"; return 1; }
}
# The game is played from its own folder (its pictures there, as links), where "player" is the name file.
pictures_in() { as_user ln -sf "$work/game/court.scn" "$work/game/dunk.scn" "$1/"; }
case_folder() { as_user mkdir -p "$work/cases/$1" && pictures_in "$work/cases/$1" && echo "$work/cases/$1"; }

# 1. A writable player in a folder the user cannot write: rewritten where it is.
d=$(case_folder closed)
as_user sh -c "printf OLD > '$d/player'"
before=$(stat -c %i "$d/player")
as_user chmod 555 "$d"
play closed "$d"
check "closed folder: the game goes on" said_goodbye closed
check "closed folder: the name is written" holds "$d/player" JORDAN
check "closed folder: the same file, rewritten in place" test "$(stat -c %i "$d/player")" = "$before"
check "closed folder: nothing else" only "$d" player
as_user chmod 755 "$d"

# 2. A write-protected player: untouched, and the run-time stop.
d=$(case_folder protected)
as_user sh -c "printf OLD > '$d/player' && chmod 444 '$d/player'"
before=$(stat -c %i "$d/player")
play protected "$d"
check "write-protected: exit code 5" test "$(cat "$work/protected.code")" = 5
check "write-protected: the stop says why" grep -qx 'Runtime error 5: cannot write player: file access denied' \
  "$work/protected.err"
check "write-protected: the name is kept" holds "$d/player" OLD
check "write-protected: the file itself untouched" test "$(stat -c %i:%a "$d/player")" = "$before:444"
check "write-protected: nothing else" only "$d" player

# 3. A player that is a link: the link stays, the file it leads to gets the name.
d=$(case_folder link)
as_user mkdir "$d/elsewhere" "$d/here"
pictures_in "$d/here"
as_user sh -c "printf OLD > '$d/elsewhere/name' && ln -s ../elsewhere/name '$d/here/player'"
play link "$d/here"
check "link: the game goes on" said_goodbye link
check "link: still a link" test -L "$d/here/player" -a "$(readlink "$d/here/player")" = ../elsewhere/name
check "link: the file it leads to holds the name" holds "$d/elsewhere/name" JORDAN
check "link: nothing else" only "$d/elsewhere" name

# 4. A private player stays private.
d=$(case_folder private)
as_user sh -c "printf OLD > '$d/player' && chmod 600 '$d/player'"
play private "$d"
check "private: the game goes on" said_goodbye private
check "private: the name is written" holds "$d/player" JORDAN
check "private: still 600" test "$(stat -c %a "$d/player")" = 600
check "private: nothing else" only "$d" player

# 4b. A player with a second name (a hard link): both names keep the one file, with the new name.
d=$(case_folder hardlink)
as_user sh -c "printf OLD > '$d/player' && ln '$d/player' '$d/also'"
play hardlink "$d"
check "hard link: the game goes on" said_goodbye hardlink
check "hard link: the name is written" holds "$d/player" JORDAN
check "hard link: the other name holds it too" holds "$d/also" JORDAN
check "hard link: still one file" test "$(stat -c %i "$d/player")" = "$(stat -c %i "$d/also")"

# 5. A shared folder (sticky, anyone may write, like /tmp): a link planted at player.new by someone
# else, to a file the player may write, is never followed; two games at once share no file.
d=$work/cases/shared
mkdir -p "$d" && chmod 1777 "$d"
pictures_in "$d"
as_user sh -c "printf VICTIM > '$d/victim' && printf OLD > '$d/player'"
ln -s victim "$d/player.new"  # planted by the one running the test, another user when that is root
play shared "$d"
check "shared: the game goes on" said_goodbye shared
check "shared: the planted link is not followed" holds "$d/victim" VICTIM
check "shared: the name is written" holds "$d/player" JORDAN
check "shared: nothing else" only "$d" player player.new victim
play shared_a "$d" & play shared_b "$d" & wait
check "two games at once: the first goes on" said_goodbye shared_a
check "two games at once: the second goes on" said_goodbye shared_b
check "two games at once: one whole name" holds "$d/player" JORDAN
check "two games at once: nothing left" only "$d" player player.new victim
exit $fail
