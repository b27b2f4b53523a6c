#!/bin/bash
# A scale larger than the desktop allows: --scale 16 on a 1280x1024 desktop would make a 10240x7680
# window; it is brought down to the largest whole scale that fits (2: 1280x960), with one line on stderr.
# A scale that fits is kept as it is, and a window size from the settings file that does not fit is dropped.
#   window_scale.sh BINARY BUILD_DIR WORK_DIR
set -u
source "$(dirname "$0")/window_common.sh"
command -v xdotool >/dev/null || missing_tool xdotool
printf '1500 quit\n' > quit.txt
# run_at SCALE: the window's size while the game runs, then its exit code (SCALE 0: no --scale).
run_at() {
  local scale=(--scale "$1") game win
  [ "$1" == 0 ] && scale=()
  "${window_env[@]}" "$binary" "${scale[@]}" --script quit.txt >stdout.txt 2>"stderr$1.txt" &
  game=$!
  win=$(window_of $game)
  sleep 0.3
  xdotool getwindowgeometry "$win" | sed -n 's/ *Geometry: //p' > "size$1.txt"
  wait $game
  echo $? > "code$1.txt"
}
fail=0
for case in "16 1280x960 1" "2 1280x960 0" "1 640x480 0"; do
  read -r scale size lines <<<"$case"
  run_at "$scale"
  echo "--scale $scale: a window of $(cat "size$scale.txt"), code $(cat "code$scale.txt")"
  [ "$(cat "size$scale.txt")" == "$size" ] || { echo "--scale $scale: expected $size"; fail=1; }
  [ "$(cat "code$scale.txt")" == 0 ] || fail=1
  [ "$(grep -c . "stderr$scale.txt")" == "$lines" ] || { echo "--scale $scale: stderr:"; cat "stderr$scale.txt"; fail=1; }
done
grep -qx "rimblaze: scale 16 does not fit the desktop; the window is at scale 2" stderr16.txt ||
  { echo "no line naming the clamped scale"; fail=1; }
# A window size kept in the settings file that is larger than the desktop is dropped the same way.
mkdir -p "$XDG_CONFIG_HOME/rimblaze" && printf 'window_size = 10240x7680\n' > "$XDG_CONFIG_HOME/rimblaze/rimblaze.conf"
run_at 0
echo "window_size 10240x7680 in the settings: a window of $(cat size0.txt), code $(cat code0.txt)"
[ "$(cat size0.txt)" == 1280x960 ] || fail=1
grep -qx "rimblaze: window size 10240x7680 does not fit the desktop; the window is sized by its scale" stderr0.txt ||
  { echo "no line naming the dropped window size:"; cat stderr0.txt; fail=1; }
exit $fail
