#!/bin/bash
# The pad's pause in the real window (SDL's virtual game controller on the game clock): Back and
# Start pressed together pause without either reaching the game (no Esc, no Enter), and so does
# Guide; the window's F2 goes on each time, and the game clock stands still meanwhile. Back alone
# is still Esc, a moment after it goes down.
#   gamepad_pause.sh BINARY BUILD_DIR WORK_DIR
set -u
source "$(dirname "$0")/window_common.sh"
command -v xdotool >/dev/null || missing_tool xdotool
for t in $(seq 1000 250 60000); do echo "$t shot clock_$t.png"; done > clock.txt
cat > pad.txt <<'PAD'
100 attach
5000 press back
5030 press start
5300 release start
5320 release back
7000 press guide
7080 release guide
9000 press back
9600 release back
PAD
cat > play.sh <<'PLAY'
#!/bin/bash
count() { ls clock_*.png 2>/dev/null | wc -l; }
RIMBLAZE_VIRTUAL_PAD=pad.txt "$1" --script clock.txt --record rec.txt >stdout.txt 2>stderr.txt &
game=$!
win=$(timeout 30 xdotool search --sync --name '^RimBlaze' | head -1)
xdotool windowfocus "$win" 2>/dev/null
sleep 7
count > combo_a.txt; sleep 2; count > combo_b.txt
xdotool key F2; sleep 4
count > guide_a.txt; sleep 2; count > guide_b.txt
xdotool key F2; sleep 5
count > after.txt
kill $game; wait $game
PLAY
chmod +x play.sh
in_window 90 ./play.sh "$binary"
n() { cat "$1" 2>/dev/null || echo 0; }
fail=0
echo "game-clock pictures: Back+Start $(n combo_a.txt) -> $(n combo_b.txt), Guide $(n guide_a.txt) -> $(n guide_b.txt), after $(n after.txt)"
[ "$(n combo_a.txt)" -gt 0 ] && [ "$(n combo_a.txt)" == "$(n combo_b.txt)" ] || { echo "Back and Start did not pause"; fail=1; }
[ "$(n guide_a.txt)" -gt "$(n combo_b.txt)" ] || { echo "F2 did not go on after Back and Start"; fail=1; }
[ "$(n guide_a.txt)" == "$(n guide_b.txt)" ] || { echo "Guide did not pause"; fail=1; }
[ "$(n after.txt)" -gt "$(n guide_b.txt)" ] || { echo "F2 did not go on after Guide"; fail=1; }
# What reached the game: nothing of the pair, then Back alone as Esc.
first_esc=$(sed -n 's/^\([0-9]*\) press Esc$/\1/p' rec.txt | head -1)
grep -q ' press Enter$' rec.txt && { echo "Start reached the game"; fail=1; }
[ -n "$first_esc" ] && [ "$first_esc" -ge 9000 ] || { echo "Esc at ${first_esc:-none}, not from Back alone after 9000"; fail=1; }
exit $fail
