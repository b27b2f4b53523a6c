#!/bin/bash
# The window's pause and help with real keys: F1 shows the keys over the title, any key closes them,
# F3 turns the sound off (remembered in the settings); in a match the Pause key stops the game (the
# held arrow let go), F1 shows the keys over it, a key closes them back to the pause, and F2 goes on.
# While either is up the game clock stands still (the script's pictures, one every 250 ms of game
# time, stop coming) and the screen shows the overlay; the session, recorded, replays headless to the
# very same trace, and the game's page is the replay's at every picture. The title names F1, and the
# window's class is the menu entry's StartupWMClass. Screenshots go to the work folder.
#   pause_help.sh BINARY BUILD_DIR WORK_DIR
set -u
source "$(dirname "$0")/window_common.sh"
command -v xdotool >/dev/null || missing_tool xdotool
command -v import >/dev/null || missing_tool "ImageMagick's import"
for t in $(seq 1000 250 150000); do echo "$t shot clock_$t.png"; done > clock.txt
cat > play.sh <<'PLAY'
#!/bin/bash
count() { ls clock_*.png 2>/dev/null | wc -l; }
"$1" --script clock.txt --record rec.txt --trace window.txt >stdout.txt 2>stderr.txt &
game=$!
win=$(timeout 30 xdotool search --sync --name '^RimBlaze' | head -1)
xdotool getwindowname "$win" > title.txt
xprop -id "$win" WM_CLASS > class.txt 2>&1
xdotool windowfocus "$win" 2>/dev/null
sleep 6
# The help over the title screen; the clock stands still under it.
xdotool key F1; sleep 0.5
count > help_title_before.txt; import -window root help_title.png; sleep 2; count > help_title_after.txt
xdotool key x; sleep 1.5
count > help_title_closed.txt
xdotool key F3; sleep 0.3   # the sound off, remembered
cp config/rimblaze/rimblaze.conf after_f3.conf 2>/dev/null
for i in 1 2 3 4 5 6; do xdotool key Return; sleep 0.3; done
sleep 8
# A match: the arrow held when the pause comes is let go.
xdotool keydown Left; sleep 0.4
xdotool key Pause; sleep 0.5
xdotool keyup Left
count > paused_before.txt; import -window root paused.png; sleep 2; count > paused_after.txt
xdotool key F1; sleep 0.5; import -window root help_match.png
xdotool key space; sleep 0.5; import -window root paused_again.png
sleep 1; count > paused_still.txt
xdotool key F2; sleep 2
count > going_on.txt
PLAY
fail=0
play_live_then_leave || fail=1
n() { cat "$1" 2>/dev/null || echo 0; }
echo "game-clock pictures: help over the title $(n help_title_before.txt) -> $(n help_title_after.txt), closed $(n help_title_closed.txt);" \
     "paused $(n paused_before.txt) -> $(n paused_after.txt) -> $(n paused_still.txt), going on $(n going_on.txt)"
grep -q 'F1' title.txt || { echo "the window's title names no F1: $(cat title.txt)"; fail=1; }
# The menu entry's StartupWMClass is the window's class, so a dock ties them together.
wmclass=$(sed -n 's/^StartupWMClass=//p' "$(dirname "$0")/../../dist/org.example.rimblaze.desktop")
grep -q "= \"$wmclass\", \"$wmclass\"" class.txt || { echo "the window's class is not $wmclass: $(cat class.txt)"; fail=1; }
[ "$(n help_title_before.txt)" -gt 0 ] || { echo "no picture before the help"; fail=1; }
[ "$(n help_title_after.txt)" == "$(n help_title_before.txt)" ] || { echo "the game ran on under the help"; fail=1; }
[ "$(n help_title_closed.txt)" -gt "$(n help_title_after.txt)" ] || { echo "a key did not close the help"; fail=1; }
[ "$(n paused_after.txt)" == "$(n paused_before.txt)" ] || { echo "the game ran on while paused"; fail=1; }
[ "$(n paused_still.txt)" == "$(n paused_before.txt)" ] || { echo "closing the help ended the pause"; fail=1; }
[ "$(n going_on.txt)" -gt "$(n paused_still.txt)" ] || { echo "F2 did not go on"; fail=1; }
grep -qx 'mute = 1' after_f3.conf || { echo "F3's silence was not remembered: $(cat after_f3.conf 2>/dev/null)"; fail=1; }
[ -s stderr.txt ] && { echo "complaints:"; cat stderr.txt; fail=1; }
# What the screen showed: the box's blue with the yellow word, the help's light cyan keys; the pause
# again once the help closed.
pixels() { convert "$1" -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:int(mean*w*h+0.5)]' info:; }
for shot in paused.png paused_again.png; do
  yellow=$(pixels $shot '#FFFF55')
  [ "$yellow" -gt 3000 ] || { echo "$shot shows no PAUSED ($yellow yellow pixels)"; fail=1; }
done
for shot in help_title.png help_match.png; do
  cyan=$(pixels $shot '#55FFFF')
  [ "$cyan" -gt 3000 ] || { echo "$shot shows no keys ($cyan light cyan pixels)"; fail=1; }
done
# The game's own page never holds the overlay: the headless replay's pictures at the same game times
# are the window's, byte for byte.
# The arrow held into the pause was let go in the record, and F1, F2 and Pause never reached the game.
released=$(sed -n 's/^\([0-9]*\) release Left$/\1/p' rec.txt | head -1)
[ -n "$released" ] || { echo "the held arrow was not let go"; fail=1; }
[ "$(awk -v t="${released:-0}" '/^tick / { sub("t=", "", $3); if ($3 + 0 < t + 0) n++ } END { print n + 0 }' window.txt)" -gt 0 ] ||
  { echo "the pause did not come in the match"; fail=1; }
grep -qE ' (press|release) F[123]$' rec.txt && { echo "a window key reached the game's record"; fail=1; }
printf 'AL' > player
seed=$(sed -n '1s/.*--seed \([0-9][0-9]*\).*/\1/p' rec.txt)
mkdir -p replay && { cat rec.txt; sed 's| shot | shot replay/|' clock.txt; } > replay.script
"$binary" --headless --script replay.script --trace replay.txt --seed "$seed" >replay_out.txt 2>replay_err.txt
differing=0
for shot in clock_*.png; do cmp -s "$shot" "replay/$shot" || differing=$((differing + 1)); done
echo "$(ls clock_*.png | wc -l) pictures of the game's page, $differing unlike the replay's"
[ "$differing" == 0 ] || { echo "the window's page differs from the replay's"; fail=1; }
cmp window.txt replay.txt || { echo "traces differ"; diff window.txt replay.txt | head; fail=1; }
cmp stdout.txt replay_out.txt || { echo "the replay did not end as the session did"; fail=1; }
grep -q '^tick ' window.txt || { echo "no match was played"; fail=1; }
exit $fail
