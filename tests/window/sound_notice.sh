#!/bin/bash
# F3's line over the picture: "Sound off", then "Sound on", each shown at the top for about a second
# and gone after it, in the game's yellow on its blue; never in what the game shows itself: the
# script's pictures taken meanwhile hold no trace of it, nor does the record hold F3. The settings
# file keeps the sound's state at each press. Screenshots go to the work folder.
#   sound_notice.sh BINARY BUILD_DIR WORK_DIR
set -u
source "$(dirname "$0")/window_common.sh"
command -v xdotool >/dev/null || missing_tool xdotool
command -v import >/dev/null || missing_tool "ImageMagick's import"
for t in $(seq 6000 100 12000); do echo "$t shot clock_$t.png"; done > clock.txt
cat > play.sh <<'PLAY'
#!/bin/bash
"$1" --script clock.txt --record rec.txt >stdout.txt 2>stderr.txt &
game=$!
win=$(timeout 30 xdotool search --sync --name '^RimBlaze' | head -1)
xdotool windowfocus "$win" 2>/dev/null
sleep 6.5
xdotool key F3; sleep 0.2; import -window "$win" sound_off.png
cp config/rimblaze/rimblaze.conf after_off.conf 2>/dev/null
sleep 2; import -window "$win" gone.png
xdotool key F3; sleep 0.2; import -window "$win" sound_on.png
cp config/rimblaze/rimblaze.conf after_on.conf 2>/dev/null
sleep 2; import -window "$win" gone_again.png
wait $game
echo $? > code.txt
PLAY
chmod +x play.sh
in_window 60 ./play.sh "$binary"
fail=0
ended_well || fail=1
# yellow PNG [CROP]: how many pixels of the game's yellow (FFFF55) it holds
yellow() { convert "$1" ${2:+-crop $2 +repage} -fill black +opaque '#FFFF55' -fill white -opaque '#FFFF55' \
  -format '%[fx:int(mean*w*h+0.5)]' info:; }
for p in sound_off sound_on gone gone_again; do [ -s $p.png ] || { echo "no $p.png"; fail=1; }; done
w=$(identify -format '%w' sound_off.png 2>/dev/null || echo 1280)
strip="${w}x$((w / 8))+0+0"  # the top eighth of the window, where the line goes
for p in sound_off sound_on; do
  n=$(yellow $p.png "$strip")
  echo "$p: $n yellow pixels at the top"
  [ "$n" -gt 200 ] || { echo "$p: no line at the top"; fail=1; }
done
for p in gone gone_again; do
  n=$(yellow $p.png "$strip")
  [ "$n" == 0 ] || { echo "$p: the line is still there after two seconds ($n yellow pixels)"; fail=1; }
done
shots=$(ls clock_*.png 2>/dev/null | wc -l)
[ "$shots" -gt 50 ] || { echo "only $shots of the script's pictures"; fail=1; }
for p in clock_*.png; do
  [ "$(yellow "$p")" == 0 ] || { echo "$p, the game's own picture, holds the line"; fail=1; break; }
done
grep -q F3 rec.txt && { echo "the record holds F3"; fail=1; }
grep -qx 'mute = 1' after_off.conf 2>/dev/null || { echo "the settings do not hold mute = 1 after F3"; fail=1; }
grep -qx 'mute = 0' after_on.conf 2>/dev/null || { echo "the settings do not hold mute = 0 after F3 again"; fail=1; }
exit $fail
