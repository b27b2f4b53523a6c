# Shared by the window checks: sourced with BINARY BUILD_DIR WORK_DIR as $1..$3. Sets binary, build,
# work and fixtures, the environment for the game in the window, a work folder holding the pictures, a
# name file and the window's settings folder, and a virtual X display of the check's own (1280x1024, or
# screen_size when the check sets it before sourcing; SDL's dummy sound driver unless SDL_AUDIODRIVER
# names another) in DISPLAY; whatever the check started ends with it.
# The variables and helpers are for the checks that source this file.
# shellcheck shell=bash disable=SC2034,SC2154
binary=$1 build=$2 work=$3
fixtures=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# In sanitizer builds the window's system libraries (session bus, GL) keep blocks to the end, which
# the leak check would blame on the game: it is off for the window runs only (headless runs keep it).
# It comes last, so that it wins over a detect_leaks the caller set.
window_env=(env "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0")
# shellcheck source=tests/support/missing_tool.sh
source "$fixtures/../support/missing_tool.sh"
command -v Xvfb >/dev/null || missing_tool Xvfb
rm -rf "$work" && mkdir -p "$work" && cd "$work" || exit 1
cp "$build/court.scn" "$build/dunk.scn" . && printf 'AL' > player
# The window's settings of whoever runs the checks (a window size, a scale) must not change what they see.
export XDG_CONFIG_HOME="$work/config"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

# start_x_server: a private X server on a free display; sets server_pid and server_display.
servers=0
start_x_server() {
  servers=$((servers + 1))
  local fdfile="$work/display$servers"
  : > "$fdfile"
  Xvfb -displayfd 3 -screen 0 "${screen_size:-1280x1024}x24" -nolisten tcp 3>"$fdfile" 2>/dev/null &
  server_pid=$!
  for _ in $(seq 100); do [ -s "$fdfile" ] && break; sleep 0.05; done
  server_display=":$(tr -d '\n' < "$fdfile")"
  [ -s "$fdfile" ] || { echo "the virtual X server did not start"; exit 1; }
}

# Whatever the check leaves running (a game, the X servers) ends with it.
end_everything() {
  local pids
  pids=$(jobs -p)
  # A server a check stopped (kill -STOP) is woken first, so that it can end.
  [ -n "$pids" ] && kill -CONT $pids 2>/dev/null && kill $pids 2>/dev/null
  wait 2>/dev/null
}
trap end_everything EXIT

start_x_server
export DISPLAY=$server_display

# window_of PID: the id of the game's window once it is mapped (30 s at most).
window_of() {
  timeout 30 xdotool search --sync --all --pid "$1" --name '^RimBlaze' | head -n 1
}
# live_through_title [NAME]: the keys a player presses from the splash to the court: five Enters for the
# options, then NAME typed and Enter, or (without NAME) Enter keeping the name.
live_through_title() {
  sleep 6
  for _ in 1 2 3 4 5; do xdotool key Return; sleep 0.3; done
  [ -n "${1:-}" ] && { xdotool type --delay 120 "$1"; sleep 0.3; }
  xdotool key Return
  [ -n "${1:-}" ] || sleep 0.3
}
# ended_well: true when the window run wrote exit code 0 to code.txt; otherwise says how it ended.
ended_well() {
  [ "$(cat code.txt 2>/dev/null)" == "0" ] && return 0
  echo "window run ended with $(cat code.txt 2>/dev/null)"
  cat stderr.txt
  return 1
}
# leave_live_session: ends a live session (the game started in the background as $game) by holding Esc
# long enough to outlast any shot still flying (a tap during a shot is dropped) and answering "n";
# true when the game ended with code 0.
leave_live_session() {
  xdotool keydown Escape; sleep 6; xdotool keyup Escape; sleep 0.5
  xdotool key n
  wait "$game"
  echo $? > code.txt
  ended_well
}
# in_window SECONDS COMMAND...: runs COMMAND on the check's display with the game's window environment,
# for SECONDS at most (for a check that keeps a script of its own to run there).
in_window() {
  local seconds=$1
  shift
  timeout "$seconds" "${window_env[@]}" "$@"
}
# play_live_then_leave: for a check that keeps a script of its own: finishes play.sh (a live session's
# keys, the game started in the background as $game) the way leave_live_session ends one, runs it with
# in_window and is true when the game ended with code 0.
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
