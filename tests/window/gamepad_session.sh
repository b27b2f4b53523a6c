#!/bin/bash
# A whole session played from a gamepad alone, in the real window: SDL's virtual game controller is
# plugged in, pulled out and plugged in again, its d-pad lowers "Play to" to 2, A takes the options
# and keeps the name, shoots and leaves the game-over screen, Y leaves the statistics, A says yes at
# "Play Again ?", the stick runs in the second match, Back leaves it, B says no: the farewell. The
# session is recorded, and its record replayed headless gives the very same trace and output.
#   gamepad_session.sh BINARY BUILD_DIR WORK_DIR
set -u
source "$(dirname "$0")/window_common.sh"
command -v xdotool >/dev/null || missing_tool xdotool
export XDG_CONFIG_HOME=$PWD/config

# The pad's part, on the game clock (milliseconds since the start).
{
  tap() { echo "$1 press $2"; echo "$(($1 + 80)) release $2"; }
  echo "100 attach"
  echo "4500 press dpdown"; echo "8000 release dpdown"    # Play to: down to 2
  for t in $(seq 8500 800 13300); do tap "$t" a; done     # five options and the name kept
  echo "14000 detach"; echo "14500 attach"                # pulled out and plugged in again
  for t in $(seq 16000 800 30000); do tap "$t" a; tap $((t + 400)) y; done  # shoot, game over, statistics, yes
  for t in $(seq 30800 800 44000); do tap "$t" a; done    # the options and the name again
  echo "44500 axis leftx -30000"; echo "45500 axis leftx 0"  # the stick runs left, then up
  echo "45600 axis lefty -30000"; echo "46500 axis lefty 0"
  echo "48000 press back"; echo "54000 release back"      # held past any shot in flight
  tap 56000 b                                             # no more
} > pad.txt

RIMBLAZE_VIRTUAL_PAD=pad.txt "${window_env[@]}" "$binary" --record rec.txt --trace window.txt --seed 5 \
  >stdout.txt 2>stderr.txt &
game=$!
xdotool windowfocus "$(window_of $game)" 2>/dev/null
wait $game
echo $? > code.txt
fail=0
ended_well || fail=1
grep -q 'Thanks for playing RimBlaze!' stdout.txt || { echo "no farewell in the window"; fail=1; }
[ "$(grep -c '^match ' window.txt)" == 2 ] || { echo "not two matches:"; grep -E '^(match|end)' window.txt; fail=1; }
grep -q '^match playto=2 .* name=AL$' window.txt || { echo "the pad did not set Play to 2 and keep the name"; fail=1; }
grep -q '^end ' window.txt || { echo "the first match did not reach its end screens"; fail=1; }
for key in Down Enter Space Left Up Esc N; do
  grep -q " press $key\$" rec.txt || { echo "the record holds no press of $key"; fail=1; }
done
grep -q ' char 110$' rec.txt || { echo "the pad's N typed no n"; fail=1; }
printf 'AL' > player
"$binary" --headless --script rec.txt --trace replay.txt --seed 5 >replay_out.txt 2>replay_err.txt
[ $? -eq 0 ] || { echo "replay failed"; cat replay_err.txt; fail=1; }
cmp window.txt replay.txt || { echo "traces differ"; diff window.txt replay.txt | head; fail=1; }
cmp stdout.txt replay_out.txt || { echo "the replay did not end as the session did"; fail=1; }
echo "recorded $(grep -c -E ' (press|release) ' rec.txt) key events, $(grep -c '^tick ' window.txt) ticks"
exit $fail
