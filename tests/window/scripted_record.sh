#!/bin/bash
# A scripted session in the real window with live keys beside the script is recorded: the record holds
# the keys the game saw, the script's and the live ones, and replays headless to the very same trace.
# The settings bind the second player's keys to I, J, K, L and Enter, which in a game of one stay the
# player's own: the name typed live ("jill") is his, and Enter confirms it.
#   scripted_record.sh BINARY BUILD_DIR WORK_DIR
set -u
source "$(dirname "$0")/window_common.sh"
command -v xdotool >/dev/null || missing_tool xdotool
mkdir -p config/rimblaze
printf 'key2_up = I\nkey2_left = J\nkey2_down = K\nkey2_right = L\nkey2_shoot = Enter\n' > config/rimblaze/rimblaze.conf
# The script takes the five options; the name is left to the live keys; then the script plays a little
# and leaves the match, and the live "n" ends the game.
cat > part.script <<'SCRIPT'
5000 tap Enter
5200 tap Enter
5400 tap Enter
5600 tap Enter
5800 tap Enter
20000 press Left
20800 release Left
21000 tap Ctrl
22000 press Esc
28000 release Esc
# far beyond the live "n" (a script that runs out would close the window)
90000 quit
SCRIPT
cat > play.sh <<'PLAY'
#!/bin/bash
"$1" --script part.script --record rec.txt --trace window.txt >stdout.txt 2>stderr.txt &
game=$!
win=$(timeout 30 xdotool search --sync --name '^RimBlaze' | head -1)
xdotool windowfocus "$win" 2>/dev/null
sleep 9
xdotool type --delay 150 jill; sleep 0.3; xdotool key Return   # the name, live, through the bound keys
sleep 22
xdotool key n                                                   # "Play Again ?": no
wait $game
echo $? > code.txt
PLAY
chmod +x play.sh
in_window 90 ./play.sh "$binary"
fail=0
ended_well || fail=1
[ -s stderr.txt ] && { echo "complaints:"; cat stderr.txt; fail=1; }
grep -q '^match .* name=JILL$' window.txt || { echo "the live name is not JILL: $(grep -m1 '^match' window.txt)"; fail=1; }
grep -q '^tick ' window.txt || { echo "the window run played no tick"; fail=1; }
# The record holds both: the script's Enters and Esc, the live letters and the "n".
for line in '^5000 press Enter$' '^5840 release Enter$' '^20000 press Left$' '^22000 press Esc$' \
  ' press J$' ' char 106$' ' press N$'; do
  grep -q -- "$line" rec.txt || { echo "the record lacks '$line'"; fail=1; }
done
grep -q ' press LeftShift$' rec.txt && { echo "a bound key of the second player acted in a game of one"; fail=1; }
printf 'AL' > player
seed=$(sed -n '1s/.*--seed \([0-9][0-9]*\).*/\1/p' rec.txt)
[ -n "$seed" ] || { echo "the record names no seed"; exit 1; }
[ "$(head -1 rec.txt)" == "# a recorded session (players 1): replay with --headless --seed $seed --script FILE" ] ||
  { echo "the record opens differently: $(head -1 rec.txt)"; fail=1; }
"$binary" --headless --script rec.txt --trace replay.txt --seed "$seed" >replay_out.txt 2>replay_err.txt
[ $? -eq 0 ] || { echo "replay failed"; cat replay_err.txt; fail=1; }
cmp window.txt replay.txt || { echo "traces differ"; diff window.txt replay.txt | head; fail=1; }
cmp stdout.txt replay_out.txt || { echo "the replay did not end as the session did"; cat replay_out.txt; fail=1; }
echo "recorded $(grep -c -E ' (press|release) ' rec.txt) key events, $(grep -c '^tick ' window.txt) ticks"
exit $fail
