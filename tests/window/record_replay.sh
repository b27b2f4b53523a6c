#!/bin/bash
# A session played with real key presses in the window (sent through the X server) is recorded;
# replaying the record headless must give the very same trace, byte for byte.
#   record_replay.sh BINARY BUILD_DIR WORK_DIR
set -u
source "$(dirname "$0")/window_common.sh"
command -v xdotool >/dev/null || missing_tool xdotool

# The game in its window, keys from the X test extension.
"${window_env[@]}" "$binary" --record rec.txt --trace window.txt >stdout.txt 2>stderr.txt &
game=$!
xdotool windowfocus "$(window_of $game)" 2>/dev/null
live_through_title jordan
sleep 7
xdotool keydown Left; sleep 0.8; xdotool keyup Left
xdotool keydown Up; sleep 0.6; xdotool key Control_L; xdotool keyup Up
sleep 2
xdotool keydown Right; sleep 1.2; xdotool keyup Right
fail=0
leave_live_session || fail=1
grep -q ' press ' rec.txt || { echo "nothing recorded"; fail=1; }
grep -q '^tick ' window.txt || { echo "the window run played no tick"; fail=1; }
printf 'AL' > player
# Played without --seed, the record names the seed the stream started from.
seed=$(sed -n '1s/.*--seed \([0-9][0-9]*\).*/\1/p' rec.txt)
[ -n "$seed" ] || { echo "the record names no seed"; exit 1; }
[ "$(head -1 rec.txt)" == "# a recorded session (players 1): replay with --headless --seed $seed --script FILE" ] ||
  { echo "the record of a game of one opens differently: $(head -1 rec.txt)"; fail=1; }
"$binary" --headless --script rec.txt --trace replay.txt --seed "$seed" >replay_out.txt 2>replay_err.txt
[ $? -eq 0 ] || { echo "replay failed"; cat replay_err.txt; fail=1; }
cmp window.txt replay.txt || { echo "traces differ"; diff window.txt replay.txt | head; fail=1; }
cmp stdout.txt replay_out.txt || { echo "the replay did not end as the session did"; cat replay_out.txt; fail=1; }
grep -q 'Thanks for playing RimBlaze!' replay_out.txt || { echo "no farewell"; fail=1; }
echo "recorded $(grep -c -E ' (press|release) ' rec.txt) key events, $(grep -c '^tick ' window.txt) ticks"
exit $fail
