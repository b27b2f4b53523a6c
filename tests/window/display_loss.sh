#!/bin/bash
# The display connection cut while the game runs in its window, at moments spread over every screen
# (splash, title and options, name entry, match, "Play Again ?"): the window killed by the X server
# (xdotool windowkill) in most runs, the X server itself killed in the rest. Every run must end within
# a second of the cut with code 1 and one line on stderr, leave no process behind, and keep its record
# (ending in a quit line), its trace (whole lines) and a WAV file whose sizes match its length.
#   display_loss.sh BINARY BUILD_DIR WORK_DIR
set -u
source "$(dirname "$0")/window_common.sh"
command -v xdotool >/dev/null || missing_tool xdotool
{
  cat "$fixtures/through_title.script"
  printf '9000 press Left\n11000 release Left\n11100 tap Ctrl\n13500 tap Esc\n60000 tap n\n'
} > play.txt

# Starts one game in folder $1 on display $2; sets $game_pid.
start_game() {
  mkdir -p "$1" && cp court.scn dunk.scn play.txt "$1" && printf 'AL' > "$1/player"
  (cd "$1" && DISPLAY=$2 exec "${window_env[@]}" "$binary" --script play.txt --seed 5 --trace trace.txt \
     --record record.txt --wav sound.wav >stdout.txt 2>stderr.txt) &
  game_pid=$!
}

# Waits up to 1000 ms for pid $1 to end; prints how long it took, or "alive".
ended_within_a_second() {
  local t0 t
  t0=$(date +%s%N)
  while kill -0 "$1" 2>/dev/null; do
    t=$(( ($(date +%s%N) - t0) / 1000000 ))
    if [ "$t" -ge 1000 ]; then echo alive; return 1; fi
    sleep 0.01
  done
  echo $(( ($(date +%s%N) - t0) / 1000000 ))
}

fail=0
# Checks run folder $1 of a game that ended with code $2.
check_run() {
  local dir=$1 code=$2 size data
  [ "$code" == 1 ] || { echo "$dir: exit code $code, expected 1"; fail=1; }
  [ "$(cat "$dir/stderr.txt")" == "rimblaze: the connection to the display was lost; the game ends" ] ||
    { echo "$dir: stderr:"; cat "$dir/stderr.txt"; fail=1; }
  [ ! -s "$dir/stdout.txt" ] || { echo "$dir: unexpected output"; cat "$dir/stdout.txt"; fail=1; }
  tail -n 1 "$dir/record.txt" | grep -Eq '^[0-9]+ quit$' || { echo "$dir: the record has no quit line"; fail=1; }
  [ ! -s "$dir/trace.txt" ] || [ "$(tail -c 1 "$dir/trace.txt" | od -An -c | tr -d ' ')" == '\n' ] ||
    { echo "$dir: the trace ends in a broken line"; fail=1; }
  size=$(stat -c %s "$dir/sound.wav")
  data=$(od -An -tu4 -j40 -N4 "$dir/sound.wav" | tr -d ' ')
  [ "$data" == $((size - 44)) ] || { echo "$dir: WAV of $size bytes says $data bytes of data"; fail=1; }
}

# After the cut of game $2 (folder $1, the cut told as $3): it must end within a second, as check_run
# expects, and leave nothing behind; the slowest end so far is kept in $longest.
after_cut() {
  local dir=$1 pid=$2 took
  took=$(ended_within_a_second "$pid")
  if [ "$took" == alive ]; then
    echo "$dir: still running a second after $3"
    kill -9 "$pid"
    fail=1
  else
    [ "$took" -gt "$longest" ] && longest=$took
  fi
  wait "$pid"
  check_run "$dir" $?
  kill -0 "$pid" 2>/dev/null && { echo "$dir: the game is still there"; fail=1; }
}

# Cuts after $1 ms: the moments run from the splash to the prompt, with a random part.
moments=(300 1500 3000 4800 5300 5900 6300 7000 8500 10000 12000 14500)
# The window kills share the check's own X server; each server kill has a server of its own.
shared_pid=$server_pid shared_display=$server_display
run=0 longest=0
# Window kills, four games at a time on one server.
for ((i = 0; i < ${#moments[@]}; i += 4)); do
  pids=() dirs=() cuts=()
  for ((j = i; j < i + 4 && j < ${#moments[@]}; ++j)); do
    run=$((run + 1))
    dirs+=("run$run")
    start_game "run$run" "$shared_display"
    pids+=("$game_pid")
    cuts+=($(( moments[j] + RANDOM % 400 )))
  done
  t0=$(date +%s%N)
  for ((k = 0; k < ${#pids[@]}; ++k)); do
    until [ $(( ($(date +%s%N) - t0) / 1000000 )) -ge "${cuts[k]}" ]; do sleep 0.01; done
    # The window may not be mapped yet in the first moments: then the game is killed with the client of
    # its first window as soon as that appears.
    win=$(DISPLAY=$shared_display timeout 10 xdotool search --sync --all --pid "${pids[k]}" --name '^RimBlaze' | head -n 1)
    DISPLAY=$shared_display xdotool windowkill "$win"
    after_cut "${dirs[k]}" "${pids[k]}" "its window was killed at ${cuts[k]} ms"
  done
done
kill "$shared_pid"
wait "$shared_pid" 2>/dev/null

# The X server itself killed, one game on each.
for cut in 800 5500 9500 13000; do
  start_x_server
  run=$((run + 1))
  start_game "run$run" "$server_display"
  pid=$game_pid
  DISPLAY=$server_display timeout 10 xdotool search --sync --all --pid "$pid" --name '^RimBlaze' >/dev/null
  sleep "$(printf '0.%03d' $((RANDOM % 1000)))"
  sleep $((cut / 1000))
  kill -9 "$server_pid"
  after_cut "run$run" "$pid" "its X server was killed"
  wait "$server_pid" 2>/dev/null
done
echo "$run runs, the slowest ended ${longest} ms after the cut"
exit $fail
