#!/bin/bash
# A two-player session at one keyboard in the real window, with real key events sent through the X
# server: both players hold their keys at the same moments (the first the arrows, the second W A S D,
# each with a shoot key among them), the session is recorded, and the record replayed headless with the
# options it names gives the very same trace and output.
#   two_players_keys.sh BINARY BUILD_DIR WORK_DIR
set -u
source "$(dirname "$0")/window_common.sh"
command -v xdotool >/dev/null || missing_tool xdotool
printf 'BI' > player2

cat > play.sh <<'PLAY'
#!/bin/bash
# Runs inside the virtual display: the game in its window, keys from the X test extension.
"$1" --players 2 --record rec.txt --trace window.txt >stdout.txt 2>stderr.txt &
game=$!
win=$(timeout 30 xdotool search --sync --name '^RimBlaze' | head -1)
xdotool windowfocus "$win" 2>/dev/null
sleep 6
for i in 1 2 3 4; do xdotool key Return; sleep 0.3; done
xdotool type --delay 120 jordan; sleep 0.3; xdotool key Return; sleep 0.3
xdotool type --delay 120 bird; sleep 0.3; xdotool key Return
sleep 7
# Both run at once, each diagonally: three keys of one player and two of the other held together.
xdotool keydown Up Right; xdotool keydown w a; sleep 1.2
xdotool key Control_R; sleep 0.2
xdotool keyup Up Right; xdotool keyup w a
sleep 3
# The second comes down and left while the first runs left, and the second's shoot key is struck.
xdotool keydown Left; xdotool keydown s d; sleep 1; xdotool key Shift_L; sleep 0.5
xdotool keyup Left; xdotool keyup s d
sleep 2
xdotool keydown Control_L; sleep 0.3; xdotool keyup Control_L
PLAY
fail=0
play_live_then_leave || fail=1
grep -q '^match .* players=2 name2=BIRD$' window.txt || { echo "no two-player match in the window:"; head -1 window.txt; fail=1; }
# The record holds both players' keys, some held at the same moment.
for key in Up Right Left W A S D RightCtrl LeftShift Ctrl; do
  grep -q " press $key\$" rec.txt || { echo "the record holds no press of $key"; fail=1; }
done
together=$(awk '$2 == "press" { held[$3] = 1 } $2 == "release" { delete held[$3] }
  $2 == "press" && ("Up" in held) && ("Right" in held) && ("W" in held) && ("A" in held) { print "yes"; exit }' rec.txt)
[ "$together" == yes ] || { echo "the four keys were never held together"; fail=1; }
# The first player's right Ctrl went out behind E0, the left Ctrl without: they are two keys in the record.
grep -q ' press RightCtrl$' rec.txt && grep -q ' press Ctrl$' rec.txt || fail=1
# Both moved: the first player's and the second player's positions each change during the match.
[ "$(grep '^tick ' window.txt | sed 's/.* human=\([^ ]*\).*/\1/' | sort -u | wc -l)" -gt 3 ] ||
  { echo "the first player did not run"; fail=1; }
[ "$(grep '^tick ' window.txt | sed 's/.* cpu=\([^ ]*\).*/\1/' | sort -u | wc -l)" -gt 3 ] ||
  { echo "the second player did not run"; fail=1; }
printf 'AL' > player && printf 'BI' > player2
# The record names what it replays with: the seed and the two players.
options=$(sed -n '1s/.*replay with --headless \(.*\) --script FILE$/\1/p' rec.txt)
[[ "$options" == *"--players 2"* ]] || { echo "the record does not name --players 2: $(head -1 rec.txt)"; exit 1; }
# shellcheck disable=SC2086
"$binary" --headless --script rec.txt --trace replay.txt $options >replay_out.txt 2>replay_err.txt
[ $? -eq 0 ] || { echo "replay failed"; cat replay_err.txt; fail=1; }
cmp window.txt replay.txt || { echo "traces differ"; diff window.txt replay.txt | head; fail=1; }
cmp stdout.txt replay_out.txt || { echo "the replay did not end as the session did"; fail=1; }
echo "recorded $(grep -c -E ' (press|release) ' rec.txt) key events, $(grep -c '^tick ' window.txt) ticks"
exit $fail
