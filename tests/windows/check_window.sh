#!/usr/bin/env bash
# The installed game in its window under Wine, on a virtual display of the check's own, for a player whose
# user profile (so %APPDATA%) and install folder are named beyond ASCII, in a Wine prefix of the check's own:
# - the Start-menu link names the installed rimblaze.exe and its folder; started as the link says, the game
#   prints its --help on the console it was started from, finds its pictures, takes keys from xdotool, and
#   writes the name, the settings (F3's mute) and the match's line in %APPDATA%\rimblaze, nothing in the
#   install folder;
# - the next start reads them back: the settings (F3 now turns the sound on again, a line the game does not
#   know is named once), the name kept, --history counting both matches; its record, replayed natively by
#   the Linux build, gives the very same trace;
# - Ctrl+C on the console it was started from, and a request to close (taskkill without /F, which Wine
#   sends to the window) end it in order, as the quit signals do: code 0, the record ending in its quit
#   line, the WAV whole. (Wine 8 sends no Ctrl+Break, and ends a console's programs without the close event.)
#   check_window.sh BUILD_DIR NATIVE_GAME WORK_DIR          (NATIVE_GAME: the Linux build's rimblaze)
set -u
build=$1 native=$2
here=$(cd "$(dirname "$0")" && pwd)
# The shared window set-up: the work folder, the virtual display, the dummy sound driver.
# shellcheck source=tests/window/window_common.sh
source "$here/../window/window_common.sh" "$build/rimblaze.exe" "$build" "$3"
for tool in xdotool python3 wine; do command -v "$tool" >/dev/null || missing_tool "$tool"; done
if [ ! -x "$native" ]; then
  [ "${CI:-}" = true ] && { echo "the Linux build's $native is missing (build it first: ./rimblaze.sh test)"; exit 1; }
  echo "skipped: no Linux build at $native to replay the record with"
  exit 77
fi
rm -f player court.scn dunk.scn  # the installed game brings its own; the name goes to %APPDATA%
status=0
fail() { echo "$*"; status=1; }

# A prefix of the check's own for a player named beyond ASCII: Wine names the profile after $USER. Its
# server and services are started with no output of the check's (CTest waits for all of it to close).
export WINEPREFIX=$work/wine WINEDEBUG=-all USER='Élodie Иванова' LOGNAME='Élodie Иванова'
wine cmd /c exit </dev/null >/dev/null 2>&1
wineserver -p </dev/null >/dev/null 2>&1
wine cmd /c exit </dev/null >/dev/null 2>&1
trap 'end_everything; wineserver -k 2>/dev/null' EXIT
appdata=$WINEPREFIX/drive_c/users/$USER/AppData/Roaming
[ -d "$appdata" ] || { echo "the profile has no $appdata"; exit 1; }

# Installed silently into a folder named beyond ASCII (Wine hands NSIS an argument with a space quoted,
# which it does not take for /D: the name has none).
(cpack --config "$build/CPackConfig.cmake" -B "$work/package" >cpack.log 2>&1) || { cat cpack.log; exit 1; }
installer=$(ls "$work"/package/RimBlaze-*-windows-x64.exe 2>/dev/null | head -n 1)
[ -n "$installer" ] || { echo "cpack made no installer"; exit 1; }
install='C:\Spiele-Ü\RimBlaze-Игра'
folder=$WINEPREFIX/drive_c/Spiele-Ü/RimBlaze-Игра
wine "$installer" /S "/D=$install" </dev/null >>wine.log 2>&1 || fail "the installer failed"
[ -f "$folder/bin/rimblaze.exe" ] && [ -f "$folder/share/rimblaze/court.scn" ] || { echo "not installed in $folder"; exit 1; }
touch installed.stamp

# What the Start-menu link starts (Wine's own start.exe cannot follow a link to a folder named beyond
# ASCII: it reads the link's code-page copy of the path; the Start menu of Windows reads the item list).
link="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/RimBlaze/RimBlaze.lnk"
mapfile -t target < <(python3 "$here/read_link.py" "$link")
[ "${target[0]:-}" == "$install\\bin\\rimblaze.exe" ] || fail "the link starts ${target[0]:-nothing}"
[ "${target[1]:-}" == "$install" ] || fail "the link starts in ${target[1]:-no folder}"
[ -z "${target[2]:-}" ] || fail "the link gives arguments: ${target[2]}"
start_folder=$(winepath -u "${target[1]:-$install}" 2>/dev/null)
game=()
read -r -a extra <<<"${target[2]:-}"
game=("${target[0]:-$install\\bin\\rimblaze.exe}" "${extra[@]}")

# Started from a console, the window program prints there: its --help on the console's screen.
(cd "$start_folder" && wine "$build/console_event.exe" screen 0 "${game[@]}" --help >"$work/help.txt" 2>"$work/help.err" </dev/null) ||
  fail "--help on a console failed: $(cat "$work/help.err")"
grep -qx 'Usage: rimblaze \[options\]' "$work/help.txt" || fail "--help printed no usage on the console: $(head -c 300 "$work/help.txt")"

# The settings file holds a line of the player's own, which the game keeps and names once.
mkdir -p "$appdata/rimblaze" && printf '# mine\nshader = crt\n' >"$appdata/rimblaze/rimblaze.conf"

# start_game OUT ARGS...: the installed game as the link starts it, in the background ($game_pid), with
# ARGS after the link's own; OUT names its output files. Its window is focused once it is mapped.
start_game() {
  local out=$1
  shift
  (cd "$start_folder" && exec wine "${game[@]}" "$@" >"$work/$out.stdout" 2>"$work/$out.stderr" </dev/null) &
  game_pid=$!
  local win
  win=$(timeout 60 xdotool search --sync --onlyvisible --name '^RimBlaze' | head -n 1)
  [ -n "$win" ] || { echo "$out: no window"; cat "$work/$out.stderr"; exit 1; }
  xdotool windowfocus "$win" 2>/dev/null
}
# leave OUT: Esc held (outlasting a shot in flight), "n" at the prompt; its exit code into OUT.code.
leave() {
  xdotool keydown Escape; sleep 6; xdotool keyup Escape; sleep 0.5
  xdotool key n
  wait "$game_pid"
  echo $? >"$work/$1.code"
}
ended() {  # ended OUT: true when the run ended with 0
  [ "$(cat "$work/$1.code" 2>/dev/null)" == 0 ] && return 0
  echo "$1: ended with $(cat "$work/$1.code" 2>/dev/null): $(cat "$work/$1.stderr")"
  return 1
}

# The first start: a name typed, F3 in the match, left with Esc.
start_game first
live_through_title elodie
sleep 5
xdotool key F3
sleep 1
leave first
ended first || status=1
[ "$(cat "$appdata/rimblaze/player" 2>/dev/null)" == ELODIE ] || fail "the name is not in %APPDATA%\\rimblaze\\player"
grep -qx 'mute = 1' "$appdata/rimblaze/rimblaze.conf" || fail "F3 not saved: $(cat "$appdata/rimblaze/rimblaze.conf")"
grep -qx 'shader = crt' "$appdata/rimblaze/rimblaze.conf" || fail "the settings file lost the player's line"
grep -q 'rimblaze.conf:2: unknown key "shader"' first.stderr || fail "the settings were not read: $(cat first.stderr)"
[ "$(grep -vc '^#' "$appdata/rimblaze/history.tsv" 2>/dev/null)" == 1 ] || fail "not one match in the history"
grep -qi $'\tleft\t1\telodie\t' "$appdata/rimblaze/history.tsv" || fail "no left match of ELODIE: $(cat "$appdata/rimblaze/history.tsv")"
leftovers=$(cd "$folder" && find . -newer "$work/installed.stamp")
[ -z "$leftovers" ] || fail "the game wrote into its install folder: $leftovers"

# The second start: the name kept, a little play, F3 again; recorded.
cp "$appdata/rimblaze/player" name_before_second
start_game second --record "$(winepath -w "$work/rec.txt")" --trace "$(winepath -w "$work/window.txt")"
live_through_title
sleep 7
xdotool keydown Left; sleep 0.8; xdotool keyup Left
xdotool keydown Up; sleep 0.6; xdotool key Control_L; xdotool keyup Up
sleep 2
xdotool keydown Right; sleep 1.2; xdotool keyup Right
xdotool key F3
sleep 1
leave second
ended second || status=1
grep -qx 'mute = 0' "$appdata/rimblaze/rimblaze.conf" || fail "the second start did not read mute = 1 back"
[ "$(grep -vc '^#' "$appdata/rimblaze/history.tsv")" == 2 ] || fail "not two matches in the history"
(cd "$start_folder" && wine "${game[@]}" --history >"$work/history.txt" 2>&1 </dev/null)
grep -Eq '^all +2 ' history.txt || fail "--history does not count two matches: $(cat history.txt)"

# The record replayed natively, from the same name.
mkdir replay && cp "$folder/share/rimblaze/court.scn" "$folder/share/rimblaze/dunk.scn" replay/ &&
  cp name_before_second replay/player || exit 1
seed=$(sed -n '1s/.*--seed \([0-9][0-9]*\).*/\1/p' rec.txt)
[ -n "$seed" ] || { echo "the record names no seed: $(head -n 1 rec.txt)"; exit 1; }
(cd replay && "$native" --headless --script ../rec.txt --seed "$seed" --trace replay.txt >stdout.txt 2>stderr.txt) ||
  fail "the native replay failed: $(cat replay/stderr.txt)"
grep -q '^tick ' window.txt || fail "the window run played no tick"
cmp -s window.txt replay/replay.txt || { fail "the native replay's trace differs"; diff window.txt replay/replay.txt | head -n 5; }
echo "recorded $(grep -c -E ' (press|release) ' rec.txt) key events, $(grep -c '^tick ' window.txt) ticks; replayed natively"

# Ended from outside on the splash: Ctrl+C on its console, a request to close.
for how in ctrl-c close; do
  outputs=(--record "$(winepath -w "$work/$how.rec")" --trace "$(winepath -w "$work/$how.trace")"
    --wav "$(winepath -w "$work/$how.wav")")
  if [ "$how" = close ]; then
    start_game "$how" "${outputs[@]}"
    sleep 1
    wine taskkill /IM rimblaze.exe </dev/null >>wine.log 2>&1 || fail "taskkill failed"
    wait "$game_pid"
    echo $? >"$how.code"
  else
    # console_event.exe starts the game on a console of its own and presses Ctrl+C 8 s later.
    (cd "$start_folder" && wine "$build/console_event.exe" ctrl-c 8000 "${game[@]}" "${outputs[@]}" \
      >"$work/$how.stdout" 2>"$work/$how.stderr" </dev/null)
    echo $? >"$how.code"
  fi
  ended "$how" || status=1
  tail -n 1 "$how.rec" | grep -Eq '^[0-9]+ quit$' || fail "$how: the record has no quit line: $(tail -n 1 "$how.rec")"
  [ -e "$how.trace" ] || fail "$how: no trace"
  size=$(stat -c %s "$how.wav" 2>/dev/null || echo 0)
  data=$(od -An -tu4 -j40 -N4 "$how.wav" 2>/dev/null | tr -d ' ')
  [ "$size" -gt 44 ] && [ "$data" == $((size - 44)) ] || fail "$how: a WAV of $size bytes says $data"
  echo "$how: ended with $(cat "$how.code"), the record's last line $(tail -n 1 "$how.rec")"
done
exit $status
