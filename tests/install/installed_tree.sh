#!/bin/bash
# The game as installed: `cmake --install` into a temporary prefix, then the installed program run
# headless from an empty folder with a fresh home. It finds its pictures beside itself, keeps the name
# typed in the user's data folder and offers it again, writes nothing where it was started, still uses a
# "player" in the working folder when that is the game's own folder (and only then), honours XDG_DATA_HOME, RIMBLAZE_DATA and XDG_DATA_DIRS, and still runs
# when the installed tree is copied elsewhere.
#   installed_tree.sh BUILD_DIR WORK_DIR "ICON SIZES"
set -u
build=$1 work=$2 icon_sizes=${3:-}
[ -n "$icon_sizes" ] || { echo "installed_tree.sh: no icon sizes given"; exit 1; }
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
cmake --install "$build" --prefix "$work/prefix" >install.log 2>&1 || { cat install.log; exit 1; }
fail=0
check() {  # check WHAT COMMAND...: runs the test command, reports WHAT when it fails
  local what=$1; shift
  "$@" || { echo "FAILED: $what"; fail=1; }
}

# Takes every option, types the name (or keeps it with Enter alone), plays a moment, leaves and says no.
typed_script() {  # typed_script FILE NAME
  {
    printf '5000 tap Enter\n5200 tap Enter\n5400 tap Enter\n5600 tap Enter\n5800 tap Enter\n'
    [ -n "$2" ] && printf '6000 type %s\n' "$2"
    printf '6600 tap Enter\n16000 tap Esc\n18000 tap n\n'
  } >"$1"
}
typed_script "$work/type_jordan.txt" jordan
typed_script "$work/keep.txt" ""

# run NAME PROGRAM SCRIPT [VAR=VALUE...]: plays SCRIPT with PROGRAM from the empty folder run_NAME with
# the fresh home home_NAME (unless HOME is given), no system data folders (so a game installed on this
# machine is never what is found) and only the variables given; leaves code, out, err, trace beside.
run() {
  local name=$1 program=$2 script=$3; shift 3
  mkdir -p "$work/run_$name" "$work/home_$name"
  (cd "$work/run_$name" && env -i PATH="$PATH" HOME="$work/home_$name" ${ASAN_OPTIONS:+ASAN_OPTIONS=$ASAN_OPTIONS} \
      ${UBSAN_OPTIONS:+UBSAN_OPTIONS=$UBSAN_OPTIONS} XDG_DATA_DIRS="$work/none" "$@" "$program" --headless --script "$script" --seed 4 \
      --trace "$work/$name.trace" >"$work/$name.out" 2>"$work/$name.err" </dev/null)
  echo $? >"$work/$name.code"
}
ran_well() {  # ran_well NAME: exit code 0, the farewell, nothing on stderr
  [ "$(cat "$work/$1.code")" = 0 ] || { echo "$1: exit code $(cat "$work/$1.code")"; cat "$work/$1.err"; return 1; }
  grep -q '^Thanks for playing RimBlaze!$' "$work/$1.out" || { echo "$1: no farewell"; return 1; }
  [ ! -s "$work/$1.err" ] || { echo "$1: stderr:"; cat "$work/$1.err"; return 1; }
}
played_as() {  # played_as NAME PLAYER: the match was played under that name
  grep -q "^match .* name=$2\$" "$work/$1.trace" || { echo "$1: not played as $2:"; head -1 "$work/$1.trace"; return 1; }
}
holds() {  # holds FILE TEXT: FILE holds exactly TEXT
  [ -f "$1" ] && [ "$(cat "$1")" = "$2" ] || { echo "$1 does not hold \"$2\""; return 1; }
}
empty_folder() {  # empty_folder DIR: nothing was written there
  [ -z "$(ls -A "$1")" ] || { echo "written into $1:"; ls -A "$1"; return 1; }
}

installed=$work/prefix/bin/rimblaze
check "the installed tree has its files" test -x "$installed" -a -f "$work/prefix/share/rimblaze/court.scn" \
  -a -f "$work/prefix/share/rimblaze/dunk.scn"

share=$work/prefix/share
for file in applications/org.example.RimBlaze.desktop metainfo/org.example.RimBlaze.metainfo.xml man/man6/rimblaze.6.gz \
    doc/rimblaze/README.md doc/rimblaze/LICENSE doc/rimblaze/copyright; do
  check "installed: share/$file" test -s "$share/$file"
done
check "the copyright file carries the fonts' acknowledgements" grep -q 'originally created by Dr.' \
  "$share/doc/rimblaze/copyright"
for size in $icon_sizes; do  # each icon a PNG of its size (the header's width and height)
  icon=$share/icons/hicolor/${size}x${size}/apps/org.example.RimBlaze.png
  check "a ${size}x${size} icon" test "$(od -An -tx1 -j12 -N12 "$icon" 2>/dev/null | tr -d ' \n')" = \
    "49484452$(printf '%08x%08x' $size $size)"
done

# A first run: pictures found beside the program, the name kept in ~/.local/share/rimblaze/player.
run first "$installed" "$work/type_jordan.txt"
check "first run" ran_well first
check "first run plays as JORDAN" played_as first JORDAN
check "the name is kept in the data folder" holds "$work/home_first/.local/share/rimblaze/player" JORDAN
check "nothing is written where the game was started" empty_folder "$work/run_first"
check "the data folder is the user's own" test "$(stat -c %a "$work/home_first/.local/share/rimblaze")" = 700

# The next run offers the name again: Enter alone keeps it.
run again "$installed" "$work/keep.txt" HOME="$work/home_first"
check "second run" ran_well again
check "the kept name is offered again" played_as again JORDAN
check "nothing is written on the second run either" empty_folder "$work/run_again"

# A "player" in the working folder is still the one read and rewritten where the game is played from its
# own folder (the pictures there too), as it always was.
mkdir -p "$work/run_here" && printf 'AL' >"$work/run_here/player" && cp "$share/rimblaze/"*.scn "$work/run_here/"
run here "$installed" "$work/keep.txt"
check "a player in the game's folder" ran_well here
check "the game's folder's name is used" played_as here AL
check "the data folder is left alone" test ! -e "$work/home_here/.local"
mkdir -p "$work/run_here_typed" && printf 'AL' >"$work/run_here_typed/player" &&
  cp "$share/rimblaze/"*.scn "$work/run_here_typed/"
run here_typed "$installed" "$work/type_jordan.txt" HOME="$work/home_here"
check "a typed name goes to the game's folder's player" holds "$work/run_here_typed/player" JORDAN
check "and not to the data folder" test ! -e "$work/home_here/.local"
# Anywhere else a "player" is the user's own file (a script, say), and a folder called player stops nothing.
mkdir -p "$work/run_stranger" && printf '#!/bin/sh\necho hi\n' >"$work/run_stranger/player" &&
  chmod 755 "$work/run_stranger/player"
run stranger "$installed" "$work/type_jordan.txt"
check "started beside someone else's player" ran_well stranger
check "the stranger's player is not the name" played_as stranger JORDAN
check "the stranger's player is untouched" test "$(cat "$work/run_stranger/player")" = "$(printf '#!/bin/sh\necho hi')" \
  -a "$(stat -c %a "$work/run_stranger/player")" = 755
check "the name is kept in the data folder instead" holds "$work/home_stranger/.local/share/rimblaze/player" JORDAN
mkdir -p "$work/run_folder/player"
run folder "$installed" "$work/type_jordan.txt"
check "a folder called player" ran_well folder
check "a folder called player: the name in the data folder" holds "$work/home_folder/.local/share/rimblaze/player" JORDAN

# XDG_DATA_HOME is honoured; an empty one means ~/.local/share.
run xdg "$installed" "$work/type_jordan.txt" XDG_DATA_HOME="$work/xdg_home"
check "with XDG_DATA_HOME" ran_well xdg
check "the name is kept under XDG_DATA_HOME" holds "$work/xdg_home/rimblaze/player" JORDAN
check "and not under the home" test ! -e "$work/home_xdg/.local"
run xdg_empty "$installed" "$work/type_jordan.txt" XDG_DATA_HOME=
check "an empty XDG_DATA_HOME is ~/.local/share" holds "$work/home_xdg_empty/.local/share/rimblaze/player" JORDAN

# The installed tree copied elsewhere (and the original gone) still finds its pictures.
cp -a "$work/prefix" "$work/moved" && mv "$work/prefix" "$work/prefix_away"
run moved "$work/moved/bin/rimblaze" "$work/type_jordan.txt"
check "the copied tree runs" ran_well moved
mv "$work/prefix_away" "$work/prefix"

# The program alone, away from its tree: the pictures come from RIMBLAZE_DATA, XDG_DATA_HOME or
# XDG_DATA_DIRS, in that order; an earlier folder wins over a later one.
mkdir -p "$work/alone/bin" "$work/pictures" "$work/broken" "$work/xdg_pictures/rimblaze"
cp "$installed" "$work/alone/bin/"
cp "$work/prefix/share/rimblaze/"*.scn "$work/pictures/"
cp "$work/prefix/share/rimblaze/"*.scn "$work/xdg_pictures/rimblaze/"
printf 'XY' >"$work/broken/dunk.scn"  # a picture too short to read
alone=$work/alone/bin/rimblaze
run alone_data "$alone" "$work/type_jordan.txt" RIMBLAZE_DATA="$work/pictures"
check "RIMBLAZE_DATA" ran_well alone_data
run alone_dirs "$alone" "$work/type_jordan.txt" XDG_DATA_DIRS="$work/none:$work/xdg_pictures"
check "XDG_DATA_DIRS" ran_well alone_dirs
run alone_home "$alone" "$work/type_jordan.txt" XDG_DATA_HOME="$work/xdg_pictures"
check "XDG_DATA_HOME's pictures" ran_well alone_home
run alone_first "$alone" "$work/type_jordan.txt" RIMBLAZE_DATA="$work/broken" XDG_DATA_DIRS="$work/xdg_pictures"
check "RIMBLAZE_DATA comes before XDG_DATA_DIRS" grep -q "^Runtime error 100: cannot read $work/broken/dunk.scn" \
  "$work/alone_first.err"
run alone_none "$alone" "$work/type_jordan.txt"
check "found nowhere, the stop names the file" test "$(cat "$work/alone_none.err")" = \
  "Runtime error 2: cannot open dunk.scn: file not found"
check "with its code" test "$(cat "$work/alone_none.code")" = 2
# The working folder's pictures still come first of all.
mkdir -p "$work/run_own" && printf 'XY' >"$work/run_own/dunk.scn"
run own "$installed" "$work/type_jordan.txt"
check "the working folder's picture comes first" grep -q '^Runtime error 100: cannot read dunk.scn' "$work/own.err"
exit $fail
