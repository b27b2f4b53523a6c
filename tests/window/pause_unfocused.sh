#!/bin/bash
# pause_unfocused = 1: while another window has the keyboard the game's clock stands still (no tick
# is played, no key reaches the game), and it runs on when the window has it back; the session,
# recorded, replays headless to the very same trace.
#   pause_unfocused.sh BINARY BUILD_DIR WORK_DIR
set -u
source "$(dirname "$0")/window_common.sh"
command -v xdotool >/dev/null || missing_tool xdotool
command -v xwininfo >/dev/null || missing_tool xwininfo
export XDG_CONFIG_HOME=$PWD/config
mkdir -p config/rimblaze && printf 'pause_unfocused = 1\nmute_unfocused = 1\n' > config/rimblaze/rimblaze.conf
# The game clock made visible: a picture every 250 ms of game time (the player's keys come live).
for t in $(seq 1000 250 120000); do echo "$t shot clock_$t.png"; done > clock.txt
"${window_env[@]}" "$binary" --script clock.txt --record rec.txt --trace window.txt >stdout.txt 2>stderr.txt &
game=$!
win=$(window_of $game)
root=$(xwininfo -root | awk '/Window id:/ {print $4}')
xdotool windowfocus "$win" 2>/dev/null
live_through_title
sleep 5
xdotool keydown Left; sleep 0.6; xdotool keyup Left
# Away: the root window takes the keyboard; the game must stand still, keys or not.
xdotool windowfocus "$root"
sleep 0.5
ls clock_*.png | wc -l > ticks_before.txt
xdotool key Escape; sleep 2.5
ls clock_*.png | wc -l > ticks_after.txt
xdotool windowfocus "$win"
sleep 2
ls clock_*.png | wc -l > ticks_back.txt
fail=0
leave_live_session || fail=1
before=$(cat ticks_before.txt) after=$(cat ticks_after.txt) back=$(cat ticks_back.txt)
echo "game-clock pictures: $before when the window lost the keyboard, $after 2.5 s later, $back 2 s after it came back"
[ "$before" -gt 0 ] || { echo "no picture before the pause"; fail=1; }
[ "$after" == "$before" ] || { echo "the game ran on while away"; fail=1; }
[ "$back" -gt "$after" ] || { echo "the game did not run on after the pause"; fail=1; }
printf 'AL' > player
seed=$(sed -n '1s/.*--seed \([0-9][0-9]*\).*/\1/p' rec.txt)
"$binary" --headless --script rec.txt --trace replay.txt --seed "$seed" >replay_out.txt 2>replay_err.txt
cmp window.txt replay.txt || { echo "traces differ"; diff window.txt replay.txt | head; fail=1; }
cmp stdout.txt replay_out.txt || { echo "the replay did not end as the session did"; fail=1; }
grep -q '^tick ' window.txt || { echo "no match was played"; fail=1; }
grep -q 'press Escape\| press Esc' rec.txt || { echo "no Esc recorded"; fail=1; }
exit $fail
