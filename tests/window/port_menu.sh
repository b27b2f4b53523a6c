#!/bin/bash
# The window's menu with real keys: F4 over the title, the sound turned off and the volume down to 80,
# the first player's shoot bound to J by pressing it, then a match shot with J; the game clock stands
# still while the menu is up (the script's pictures, one every 250 ms of game time, stop coming). The
# settings file holds every change at once. The game started again has them: J shoots, and Quit in the
# menu, asked first, ends it; that session's record replays headless to the same trace. The menu's
# screens go to the work folder as PNGs.
#   port_menu.sh BINARY BUILD_DIR WORK_DIR
set -u
source "$(dirname "$0")/window_common.sh"
command -v xdotool >/dev/null || missing_tool xdotool
command -v import >/dev/null || missing_tool "ImageMagick's import"
for t in $(seq 1000 250 150000); do echo "$t shot clock_$t.png"; done > clock.txt
mkdir -p config/rimblaze
cat > play.sh <<'PLAY'
#!/bin/bash
count() { ls clock_*.png 2>/dev/null | wc -l; }
"$1" --script clock.txt --record rec1.txt --trace trace1.txt >stdout1.txt 2>stderr1.txt &
game=$!
win=$(timeout 30 xdotool search --sync --pid $game --name '^RimBlaze' | head -1)
xdotool windowfocus "$win" 2>/dev/null
sleep 6
xdotool key F4; sleep 0.5; import -window "$win" menu.png
count > menu_before.txt; sleep 2; count > menu_after.txt
xdotool key Return; sleep 0.3; import -window "$win" sound_off.png               # Sound: off
cp config/rimblaze/rimblaze.conf after_sound.conf
xdotool key Down; sleep 0.2; xdotool key Left; sleep 0.2; xdotool key Left; sleep 0.3  # Volume: 80
import -window "$win" volume.png
for _ in 1 2 3 4 5; do xdotool key Down; sleep 0.2; done                          # Keys ...
xdotool key Return; sleep 0.3
for _ in 1 2 3 4; do xdotool key Down; sleep 0.2; done                            # shoot
xdotool key Return; sleep 0.3; import -window "$win" keys_waiting.png
xdotool key j; sleep 0.3; import -window "$win" keys_bound.png
xdotool key Escape; sleep 0.2; xdotool key Escape; sleep 0.5                      # back, closed
count > closed_before.txt; sleep 1; count > closed_after.txt
for _ in 1 2 3 4 5 6; do xdotool key Return; sleep 0.3; done
sleep 8
for _ in 1 2 3; do xdotool key j; sleep 0.6; done
xdotool keydown Escape; sleep 6; xdotool keyup Escape; sleep 0.5
xdotool key n
wait $game
echo $? > code1.txt
# Again: what the menu set is there from the start.
"$1" --record rec2.txt --trace trace2.txt >stdout2.txt 2>stderr2.txt &
game=$!
win=$(timeout 30 xdotool search --sync --pid $game --name '^RimBlaze' | head -1)
xdotool windowfocus "$win" 2>/dev/null
sleep 6
for _ in 1 2 3 4 5 6; do xdotool key Return; sleep 0.3; done
sleep 8
for _ in 1 2 3; do xdotool key j; sleep 0.6; done
xdotool key F4; sleep 0.3; xdotool key Up; sleep 0.2; xdotool key Up; sleep 0.2  # Quit RimBlaze
xdotool key Return; sleep 0.3; import -window "$win" quit_asked.png
xdotool key y
wait $game
echo $? > code2.txt
PLAY
chmod +x play.sh
in_window 150 ./play.sh "$binary"
fail=0
for n in 1 2; do
  [ "$(cat code$n.txt 2>/dev/null)" == 0 ] || { echo "session $n ended with $(cat code$n.txt 2>/dev/null)"; cat stderr$n.txt; fail=1; }
  [ -s stderr$n.txt ] && { echo "session $n complained:"; cat stderr$n.txt; fail=1; }
done
for p in menu sound_off volume keys_waiting keys_bound quit_asked; do [ -s $p.png ] || { echo "no $p.png"; fail=1; }; done
echo "pictures under the menu: $(cat menu_before.txt) then $(cat menu_after.txt); after it: $(cat closed_before.txt) then $(cat closed_after.txt)"
[ "$(cat menu_before.txt)" == "$(cat menu_after.txt)" ] || { echo "the game clock ran under the menu"; fail=1; }
[ "$(cat closed_after.txt)" -gt "$(cat closed_before.txt)" ] || { echo "the game clock did not go on after the menu"; fail=1; }
grep -qx 'mute = 1' after_sound.conf || { echo "the sound's change was not saved at once"; fail=1; }
conf=config/rimblaze/rimblaze.conf
cat $conf
grep -qx 'mute = 1' $conf && grep -qx 'volume = 80' $conf && grep -qx 'key_shoot = J' $conf ||
  { echo "the settings file does not hold the menu's changes"; fail=1; }
for n in 1 2; do
  awk '$2 == "press" && $3 == "J" { t[$1] = 1 } $2 == "press" && $3 == "Ctrl" && t[$1] { k++ } END { exit !(k >= 3) }' \
    rec$n.txt || { echo "session $n: J did not shoot"; grep -E 'press (J|Ctrl)' rec$n.txt; fail=1; }
done
grep -q F4 rec1.txt rec2.txt && { echo "a record holds F4"; fail=1; }
grep -q '^match ' trace2.txt || { echo "the second session played no match"; fail=1; }
printf 'AL' > player
seed=$(sed -n '1s/.*--seed \([0-9][0-9]*\).*/\1/p' rec2.txt)
"$binary" --headless --script rec2.txt --trace replay.txt --seed "$seed" >replay_out.txt 2>replay_err.txt
cmp -s trace2.txt replay.txt || { echo "the second session's replay differs"; diff trace2.txt replay.txt | head; fail=1; }
exit $fail
