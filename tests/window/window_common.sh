# Shared by the window checks: sourced with BINARY BUILD_DIR WORK_DIR as $1..$3. Sets binary, build
# and work, the environment for the game in the window, and a work folder holding the pictures, a
# name file and the window's settings folder.
binary=$1 build=$2 work=$3
# In sanitizer builds the window's system libraries (session bus, GL) keep blocks to the end, which
# the leak check would blame on the game: it is off for the window runs only (headless runs keep it).
# It comes last, so that it wins over a detect_leaks the caller set.
window_env=(env "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0")
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed"; exit 77; }
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
cp "$build/court.scn" "$build/dunk.scn" . && printf 'AL' > player
# The window's settings of whoever runs the checks (a window size, a scale) must not change what they see.
export XDG_CONFIG_HOME="$work/config"

# in_window SECONDS COMMAND...: runs COMMAND under a virtual X display of its own (1280x1024, SDL's dummy
# sound driver unless SDL_AUDIODRIVER names another), with the game's window environment, for SECONDS at most.
in_window() {
  local seconds=$1
  shift
  SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} timeout "$seconds" "${window_env[@]}" \
    xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
}
# ended_well: true when the window run wrote exit code 0 to code.txt; otherwise says how it ended.
ended_well() {
  [ "$(cat code.txt 2>/dev/null)" == "0" ] && return 0
  echo "window run ended with $(cat code.txt 2>/dev/null)"
  cat stderr.txt
  return 1
}
# play_live_then_leave: finishes play.sh (a live session's keys, the game started in the background as
# $game) by holding Esc long enough to outlast any shot still flying (a tap during a shot is dropped)
# and answering "n", then runs it in a window of its own; true when the game ended with code 0.
play_live_then_leave() {
  cat >> play.sh <<'LEAVE'
xdotool keydown Escape; sleep 6; xdotool keyup Escape; sleep 0.5
xdotool key n
wait $game
echo $? > code.txt
LEAVE
  chmod +x play.sh
  in_window 120 ./play.sh "$binary"
  ended_well
}
