#!/bin/bash
# A two-player session played from two gamepads in the real window: two of SDL's virtual game
# controllers are plugged in, the first plays the first player (its A takes the options and both names,
# its X is the right Ctrl)
# and the second the second (its d-pad and stick are W A S D, its A the left Shift); both run at the same
# time, the first's Back leaves the match and its B says no. Then the second pad alone, in a session of
# its own, plays the second player while the keyboard is the first's. Each session is recorded, and each
# record replayed headless gives the very same trace and output.
#   two_players_pads.sh BINARY BUILD_DIR WORK_DIR
set -u
source "$(dirname "$0")/window_common.sh"
command -v xdotool >/dev/null || missing_tool xdotool
printf 'BI' > player2
tap() { echo "$1 press $2"; echo "$(($1 + 80)) release $2"; }

# The pads' parts, on the game clock (milliseconds since the start).
{
  echo "100 attach"
  for t in 8500 9300 10100 10900 11700 12500; do tap "$t" a; done  # four options and both names kept
  echo "20000 press dpup"; echo "22000 release dpup"
  tap 22500 a
  tap 23000 x
  echo "28000 press back"; echo "34000 release back"  # held past any shot in flight
  tap 36000 b
} > pad1.txt
{
  echo "200 attach"
  echo "20000 press dpleft"; echo "22000 release dpleft"
  tap 22500 a
  echo "25000 axis leftx 30000"; echo "26000 axis leftx 0"
  echo "26100 axis lefty -30000"; echo "26800 axis lefty 0"
} > pad2.txt
# The second pad alone: it takes nothing on the title screen but its Start, and runs the second player.
{
  echo "100 attach"
  tap 20000 start
  echo "24000 press dpdown"; echo "25000 release dpdown"
  tap 25500 x
} > pad_alone.txt

cat > play.sh <<'PLAY'
#!/bin/bash
# $1 the game, $2 the session's name, $3 and $4 the pads' files (the second may be empty).
RIMBLAZE_VIRTUAL_PAD=$3 RIMBLAZE_VIRTUAL_PAD2=$4 "$1" --players 2 --record "$2.rec" --trace "$2.trace" --seed 5 \
  >"$2.out" 2>stderr.txt &
game=$!
win=$(timeout 30 xdotool search --sync --name '^RimBlaze' | head -1)
xdotool windowfocus "$win" 2>/dev/null
if [ "$2" == alone ]; then
  # The keyboard's first player takes the options and his name; the second's name is left to the pad's Start.
  sleep 8; for i in 1 2 3 4 5; do xdotool key Return; sleep 0.4; done
  sleep 14; xdotool keydown Left; sleep 1; xdotool keyup Left
  sleep 3; xdotool keydown Escape; sleep 6; xdotool keyup Escape; sleep 0.5; xdotool key n
fi
wait $game
echo $? > code.txt
PLAY
chmod +x play.sh
fail=0
check_session() {  # NAME KEYS...: the session ended well, holds the keys and replays to the same trace
  local name=$1
  shift
  ended_well || fail=1
  grep -q 'Thanks for playing RimBlaze!' "$name.out" || { echo "$name: no farewell in the window"; fail=1; }
  grep -q '^match .* players=2 name2=BI$' "$name.trace" || { echo "$name: no two-player match"; fail=1; }
  for key in "$@"; do
    grep -q " press $key\$" "$name.rec" || { echo "$name: the record holds no press of $key"; fail=1; }
  done
  printf 'AL' > player && printf 'BI' > player2
  "$binary" --headless --script "$name.rec" --trace "$name.replay" --seed 5 --players 2 >"$name.replay_out" 2>replay_err.txt
  [ $? -eq 0 ] || { echo "$name: replay failed"; cat replay_err.txt; fail=1; }
  cmp "$name.trace" "$name.replay" || { echo "$name: traces differ"; diff "$name.trace" "$name.replay" | head; fail=1; }
  cmp "$name.out" "$name.replay_out" || { echo "$name: the replay did not end as the session did"; fail=1; }
  echo "$name: $(grep -c -E ' (press|release) ' "$name.rec") key events, $(grep -c '^tick ' "$name.trace") ticks"
}
in_window 120 ./play.sh "$binary" two pad1.txt pad2.txt
check_session two Enter Up W A D LeftShift RightCtrl Esc N
# The first pad's Up and the second's A were held in the same moments as the second's left and shot.
awk '$2 == "press" { held[$3] = 1 } $2 == "release" { delete held[$3] }
  $2 == "press" && ("Up" in held) && ("A" in held) { found = 1 } END { exit !found }' two.rec ||
  { echo "the two pads never ran at the same time"; fail=1; }
grep -q ' press Ctrl$' two.rec && { echo "a pad pressed the left Ctrl, which shoots for neither player"; fail=1; }
in_window 120 ./play.sh "$binary" alone pad_alone.txt ""
check_session alone Enter S LeftShift Left
grep -q ' press Down$' alone.rec && { echo "the single pad ran the first player"; fail=1; }
exit $fail
