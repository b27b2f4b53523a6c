#!/bin/bash
# SIGTERM, SIGHUP (the terminal closed) and the window's close button, each while the game waits in the
# splash's long pause: the game must end within a second, with code 0, without the farewell (that
# belongs to "n" at the prompt), and with its record (ending in a quit line), trace and WAV written.
# A record on a full disk is named on stderr and makes the code 1.
#   quit_signal.sh BINARY BUILD_DIR WORK_DIR
set -u
source "$(dirname "$0")/window_common.sh"
command -v xdotool >/dev/null || missing_tool xdotool
[ -x "$build/close_window" ] || { echo "close_window is not built"; exit 77; }
# end_by HOW: one game, ended by HOW (TERM, HUP or close) 300 ms into the splash, in a folder of its own.
end_by() {
  local how=$1 game win t0
  mkdir -p "$how" && cp court.scn dunk.scn player "$how" && cd "$how" || exit 1
  "${window_env[@]}" "$binary" --record record.txt --trace trace.txt --wav sound.wav >stdout.txt 2>stderr.txt &
  game=$!
  win=$(window_of $game)
  sleep 0.3
  t0=$(date +%s%N)
  case $how in
    close) "$build/close_window" "$win" ;;
    *) kill -"$how" $game ;;
  esac
  # Bounded: a game that does not end within 3 s is stopped and the check fails on its time.
  while kill -0 $game 2>/dev/null && [ $(( ($(date +%s%N) - t0) / 1000000 )) -lt 3000 ]; do sleep 0.01; done
  echo $(( ($(date +%s%N) - t0) / 1000000 )) > took.txt
  kill -9 $game 2>/dev/null
  wait $game
  echo $? > code.txt
}
for how in TERM HUP close; do (end_by "$how"); done
printf '500 quit\n' > quit.txt
"${window_env[@]}" "$binary" --script quit.txt --record /dev/full >full_stdout.txt 2>full_stderr.txt
echo $? > full_code.txt
fail=0
for how in TERM HUP close; do
  code=$(cat "$how/code.txt" 2>/dev/null || echo none) took=$(cat "$how/took.txt" 2>/dev/null || echo none)
  echo "$how: ended with $code, $took ms after it was sent"
  [ "$code" == 0 ] || { echo "$how: ended with $code"; fail=1; }
  [ "$took" != none ] && [ "$took" -lt 1000 ] || { echo "$how: took $took ms"; fail=1; }
  [ ! -s "$how/stdout.txt" ] || { echo "$how: unexpected output:"; cat "$how/stdout.txt"; fail=1; }
  tail -n 1 "$how/record.txt" | grep -Eq '^[0-9]+ quit$' || { echo "$how: the record has no quit line"; fail=1; }
  [ -e "$how/trace.txt" ] || { echo "$how: no trace"; fail=1; }
  size=$(stat -c %s "$how/sound.wav" 2>/dev/null || echo 0)
  data=$(od -An -tu4 -j40 -N4 "$how/sound.wav" 2>/dev/null | tr -d ' ')
  [ "$size" -gt 44 ] && [ "$data" == $((size - 44)) ] || { echo "$how: WAV of $size bytes says $data"; fail=1; }
done
code=$(cat full_code.txt 2>/dev/null || echo none)
echo "a record on /dev/full: code $code, $(cat full_stderr.txt)"
[ "$code" == 1 ] || fail=1
[ "$(cat full_stderr.txt)" == "rimblaze: cannot write record /dev/full: No space left on device" ] || fail=1
exit $fail
