#!/bin/bash
# Keys of the player's choice in the real window: the settings file binds every one of the game's keys
# to another key, and a whole session is played with those alone (two matches, "yes" and then "no" at
# "Play Again ?"). A bound key is itself and its game key: the record holds both, and replays headless
# to the very same trace and farewell; the name kept is not changed by the letters pressed. F1's keys on screen, as bound, are kept as help_bound.png.
#   key_bindings.sh BINARY BUILD_DIR WORK_DIR
set -u
source "$(dirname "$0")/window_common.sh"
command -v xdotool >/dev/null || missing_tool xdotool
mkdir -p config/rimblaze
# setting, the key bound to it, the game's key it gives (as the record names it)
table="key_up I Up
key_down K Down
key_left J Left
key_right L Right
key_shoot F Ctrl
key_esc Q Esc
key_enter G Enter
key_space H Space
key_y T Y
key_n B N"
echo "$table" | awk '{ print $1 " = " $2 }' > config/rimblaze/rimblaze.conf
cat > play.sh <<'PLAY'
#!/bin/bash
"$1" --record rec.txt --trace window.txt >stdout.txt 2>stderr.txt &
game=$!
win=$(timeout 30 xdotool search --sync --name '^RimBlaze' | head -1)
xdotool windowfocus "$win" 2>/dev/null
sleep 6
xdotool key F1; sleep 0.5; import -window root help_bound.png 2>/dev/null; xdotool key F1; sleep 0.5  # the keys as bound
for i in 1 2 3 4 5 6; do xdotool key g; sleep 0.3; done   # the options and the name, with key_enter
sleep 8
xdotool keydown j; sleep 0.6; xdotool keyup j              # run left
xdotool keydown i; sleep 0.4; xdotool keyup i              # and up
xdotool keydown l; sleep 0.3; xdotool keyup l
xdotool keydown k; sleep 0.3; xdotool keyup k
xdotool key f; sleep 0.3; xdotool key h; sleep 0.3
xdotool keydown q; sleep 6; xdotool keyup q; sleep 1       # leave the match
xdotool key t; sleep 8                                     # yes: another match
for i in 1 2 3 4 5 6; do xdotool key g; sleep 0.3; done
sleep 8
xdotool keydown q; sleep 6; xdotool keyup q; sleep 1
xdotool key b                                              # no: the farewell
wait $game
echo $? > code.txt
PLAY
chmod +x play.sh
in_window 150 ./play.sh "$binary"
fail=0
ended_well || fail=1
grep -q 'Thanks for playing RimBlaze!' stdout.txt || { echo "no farewell"; fail=1; }
[ "$(grep -c '^match ' window.txt)" == 2 ] || { echo "not two matches"; grep -E '^(match|end)' window.txt; fail=1; }
[ "$(awk '/^tick / { print $4 }' window.txt | sort -u | wc -l)" -gt 1 ] || { echo "the player never ran"; fail=1; }
while read -r setting bound game; do
  grep -q " press $game\$" rec.txt || { echo "$setting: $bound gave no $game"; fail=1; }
  grep -q " press $bound\$" rec.txt || { echo "$setting: $bound was not itself as well"; fail=1; }
done <<< "$table"
grep -q ' char 121$' rec.txt || { echo "key_y typed no y"; fail=1; }
grep -q ' char 110$' rec.txt || { echo "key_n typed no n"; fail=1; }
[ -s stderr.txt ] && { echo "complaints:"; cat stderr.txt; fail=1; }
[ "$(cat player)" == AL ] || { echo "the name kept is now \"$(cat player)\", not AL"; fail=1; }
printf 'AL' > player
seed=$(sed -n '1s/.*--seed \([0-9][0-9]*\).*/\1/p' rec.txt)
"$binary" --headless --script rec.txt --trace replay.txt --seed "$seed" >replay_out.txt 2>replay_err.txt
cmp window.txt replay.txt || { echo "traces differ"; diff window.txt replay.txt | head; fail=1; }
cmp stdout.txt replay_out.txt || { echo "the replay did not end as the session did"; fail=1; }
echo "recorded $(grep -c -E ' (press|release) ' rec.txt) key events, $(grep -c '^tick ' window.txt) ticks"
exit $fail
