#!/bin/bash
# The window's display failing in the two ways a lost connection does not cover: the X server refusing a
# request of the game's (its window closed under it by xdotool windowclose, in the match), and the X
# server stopped (kill -STOP, as a stalled remote link), where the game waits inside Xlib. A refused request
# must end the game within a second; with the server stopped, a quit signal ends it within a few seconds
# and a second quit signal at once. Each with code 1 and one line on stderr, its record ending in a quit
# line and a WAV file whose header matches its length.
#   display_stall.sh BINARY BUILD_DIR WORK_DIR
set -u
source "$(dirname "$0")/window_common.sh"
command -v xdotool >/dev/null || missing_tool xdotool
{
  cat "$fixtures/through_title.script"
  printf '9000 press Left\n11000 release Left\n60000 tap Esc\n62000 tap n\n'
} > play.txt
# Each case has an X server of its own (start_x_server, window_common.sh), stopped or cut under the game.
# Starts one game in folder $1 on the server; sets $game_pid and $window once its window is there.
start_game() {
  mkdir -p "$1" && cp court.scn dunk.scn play.txt "$1" && printf 'AL' >"$1/player"
  (cd "$1" && DISPLAY=$server_display exec "${window_env[@]}" "$binary" --script play.txt --seed 5 \
     --record record.txt --wav sound.wav >stdout.txt 2>stderr.txt) &
  game_pid=$!
  window=$(DISPLAY=$server_display timeout 10 xdotool search --sync --all --pid "$game_pid" --name '^RimBlaze' |
    head -n 1)
}
# Waits up to $2 ms for pid $1 to end; prints how long it took, or "alive".
ended_within() {
  local t0 t
  t0=$(date +%s%N)
  while kill -0 "$1" 2>/dev/null; do
    t=$(( ($(date +%s%N) - t0) / 1000000 ))
    if [ "$t" -ge "$2" ]; then echo alive; return 1; fi
    sleep 0.01
  done
  echo $(( ($(date +%s%N) - t0) / 1000000 ))
}
fail=0
# The game in folder $1 (pid $2) must end within $3 ms with code 1 and the line $4 (an extended regular
# expression), its outputs whole.
check_end() {
  local dir=$1 pid=$2 within=$3 line=$4 took code size data
  took=$(ended_within "$pid" "$within")
  if [ "$took" == alive ]; then
    echo "$dir: still running $within ms later"
    kill -9 "$pid"
    fail=1
  else
    echo "$dir: ended after $took ms"
  fi
  wait "$pid"
  code=$?
  [ "$code" == 1 ] || { echo "$dir: exit code $code, expected 1"; fail=1; }
  grep -Eqx "$line" "$dir/stderr.txt" && [ "$(wc -l <"$dir/stderr.txt")" == 1 ] ||
    { echo "$dir: stderr:"; cat "$dir/stderr.txt"; fail=1; }
  tail -n 1 "$dir/record.txt" | grep -Eq '^[0-9]+ quit$' || { echo "$dir: the record has no quit line"; fail=1; }
  size=$(stat -c %s "$dir/sound.wav")
  data=$(od -An -tu4 -j40 -N4 "$dir/sound.wav" | tr -d ' ')
  [ "$data" == $((size - 44)) ] || { echo "$dir: WAV of $size bytes says $data bytes of data"; fail=1; }
}
stop_server() {
  kill -CONT "$server_pid" 2>/dev/null
  kill "$server_pid" 2>/dev/null
  wait "$server_pid" 2>/dev/null
}

# 1. The window closed under the game in the match: the server refuses the game's next request.
start_x_server
start_game refused
sleep 9
DISPLAY=$server_display xdotool windowclose "$window"
check_end refused "$game_pid" 1000 \
  'rimblaze: the display refused a request of the window \(X error [0-9]+, request [0-9]+\); the game ends'
stop_server

# 2. The server stopped in the match, then one quit signal: the game ends a few seconds later.
start_x_server
start_game stopped_once
sleep 8
kill -STOP "$server_pid"
sleep 1
kill -TERM "$game_pid"
check_end stopped_once "$game_pid" 6000 'rimblaze: the display does not answer; the game ends'
stop_server

# 3. The server stopped, then two quit signals: the second ends the game at once.
start_x_server
start_game stopped_twice
sleep 8
kill -STOP "$server_pid"
sleep 1
kill -TERM "$game_pid"
sleep 0.5
kill -INT "$game_pid"
check_end stopped_twice "$game_pid" 1000 'rimblaze: the display does not answer; the game ends'
stop_server
exit $fail
