#!/bin/bash
# The window's shape and the settings file, in a real window: the 640x350 mode at 4:3 (and square
# with --aspect off), the file's "scale = 1" giving a 640x480 window and --scale 2 overriding it,
# a bad value named in one line, and Alt+Enter's fullscreen and a resized window remembered for
# the next start, the file's other lines kept.
#   window_settings.sh BINARY BUILD_DIR WORK_DIR
set -u
source "$(dirname "$0")/window_common.sh"
command -v xdotool >/dev/null || missing_tool xdotool
export XDG_CONFIG_HOME=$PWD/config
conf=$XDG_CONFIG_HOME/rimblaze/rimblaze.conf
printf '2500 quit\n' > quit.txt
fail=0
# check NAME ACTION EXPECTED_SIZE ARGS...: the window's size while the game runs with ARGS (after
# ACTION: none, altenter or resize), and its exit code.
check() {
  local name=$1 action=$2 size=$3 game win
  shift 3
  SDL_AUDIODRIVER=${audio:-dummy} "${window_env[@]}" "$binary" "$@" --script quit.txt >"stdout_$name.txt" \
    2>"stderr_$name.txt" &
  game=$!
  win=$(window_of $game)
  sleep 0.5
  case $action in
    altenter) xdotool windowfocus --sync "$win" 2>/dev/null; xdotool key --window "$win" alt+Return; sleep 0.5 ;;
    resize) xdotool windowsize --sync "$win" 1000 750; sleep 0.5 ;;
  esac
  xdotool getwindowgeometry "$win" | sed -n 's/ *Geometry: //p' > "size_$name.txt"
  wait $game
  echo $? > "code_$name.txt"
  echo "$name: a window of $(cat "size_$name.txt"), code $(cat "code_$name.txt")"
  [ "$(cat "size_$name.txt")" == "$size" ] || { echo "$name: expected $size"; fail=1; }
  [ "$(cat "code_$name.txt")" == 0 ] || { echo "$name: exit code"; cat "stderr_$name.txt"; fail=1; }
}

check ega_4_3 none 640x480 --adapter ega --scale 1
check ega_square none 640x350 --adapter ega --scale 1 --aspect off
check ega_4_3_x2 none 1280x960 --adapter=ega --scale=2

mkdir -p "$(dirname "$conf")"
printf '# my settings\nscale = 1\nshader = crt\n' > "$conf"
check file_scale none 640x480
grep -qx "rimblaze: $conf:3: unknown key \"shader\" (kept, not used)" stderr_file_scale.txt ||
  { echo "the unknown key was not reported"; cat stderr_file_scale.txt; fail=1; }
[ "$(grep -c . stderr_file_scale.txt)" == 1 ] || { echo "more than one line on stderr"; fail=1; }
check override none 1280x960 --scale 2

printf 'scale = 1\nvolume = loud\n' > "$conf"
check bad_value none 640x480
grep -qx "rimblaze: $conf:2: volume: \"loud\" is not a number 0 to 100; the default is used" stderr_bad_value.txt ||
  { echo "the bad value was not named"; cat stderr_bad_value.txt; fail=1; }

# Alt+Enter: remembered for the next start, which starts in fullscreen: its own Alt+Enter then goes
# back to the window, and that is remembered in turn. (The virtual display has no window manager: the
# game puts the window over the whole 1280x1024 screen itself.)
printf '# my settings\nscale = 1\nshader = crt\n' > "$conf"
check altenter altenter 1280x1024
grep -qx 'fullscreen = 1' "$conf" || { echo "fullscreen not remembered:"; cat "$conf"; fail=1; }
check fullscreen_again altenter 640x480
grep -qx 'fullscreen = 0' "$conf" || { echo "the next start was not in fullscreen:"; cat "$conf"; fail=1; }
check window_again none 640x480
grep -qx 'fullscreen = 0' "$conf" || { echo "a run without Alt+Enter changed the file:"; cat "$conf"; fail=1; }
# A resized window comes back at its size; the file keeps its comment and the unknown key.
printf '# my settings\nscale = 1\nshader = crt\n' > "$conf"
check resize resize 1000x750
grep -qx 'window_size = 1000x750' "$conf" || { echo "the size was not remembered:"; cat "$conf"; fail=1; }
check resized_again none 1000x750
grep -qx '# my settings' "$conf" && grep -qx 'shader = crt' "$conf" && grep -qx 'scale = 1' "$conf" ||
  { echo "the file lost lines:"; cat "$conf"; fail=1; }
check resized_but_scaled none 1280x960 --scale 2

# The sound card through ALSA: where there is none, one line of the game's own and none of the
# sound library's.
rm -f "$conf"
audio=alsa check alsa none 640x480 --scale 1
grep -q '^ALSA lib' stderr_alsa.txt && { echo "the sound library printed its own lines:"; cat stderr_alsa.txt; fail=1; }
[ "$(grep -c . stderr_alsa.txt)" -le 1 ] || { echo "more than one line on stderr:"; cat stderr_alsa.txt; fail=1; }
exit $fail
