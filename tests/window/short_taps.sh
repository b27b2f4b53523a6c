#!/bin/bash
# Short real taps in the window all count: twenty taps of Up on "Play to", each press and its release
# sent back to back through the X server (or a millisecond apart), move it from 21 to 41; the session's
# record replayed headless gives the same trace.
#   short_taps.sh BINARY BUILD_DIR WORK_DIR
set -u
source "$(dirname "$0")/window_common.sh"
command -v xdotool >/dev/null || missing_tool xdotool

# The game in its window, keys from the X test extension.
"${window_env[@]}" "$binary" --record rec.txt --trace window.txt >stdout.txt 2>stderr.txt &
game=$!
xdotool windowfocus "$(window_of $game)" 2>/dev/null
sleep 6
for i in $(seq 1 20); do
  if [ $((i % 2)) = 0 ]; then xdotool keydown --delay 0 Up keyup --delay 0 Up; else xdotool keydown --delay 1 Up keyup --delay 0 Up; fi
  sleep 0.2
done
sleep 0.3
for _ in 1 2 3 4 5 6; do xdotool key Return; sleep 0.3; done
sleep 3
fail=0
leave_live_session || fail=1
grep -q '^match playto=41 ' window.txt || { echo "twenty taps gave: $(grep -m1 '^match' window.txt)"; fail=1; }
printf 'AL' > player
seed=$(sed -n '1s/.*--seed \([0-9][0-9]*\).*/\1/p' rec.txt)
[ -n "$seed" ] || { echo "the record names no seed"; exit 1; }
"$binary" --headless --script rec.txt --trace replay.txt --seed "$seed" >replay_out.txt 2>replay_err.txt
[ $? -eq 0 ] || { echo "replay failed"; cat replay_err.txt; fail=1; }
cmp window.txt replay.txt || { echo "traces differ"; diff window.txt replay.txt | head; fail=1; }
echo "taps recorded: $(grep -c ' press Up' rec.txt); $(grep -m1 '^match' window.txt)"
exit $fail
