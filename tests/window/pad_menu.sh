#!/bin/bash
# The window's menu from a pad (SDL's virtual game controller on the game clock): its left shoulder
# button opens the menu over the title and no key of it reaches the game; the game clock stands
# still under the menu (the script's pictures stop coming, and so does the pad's own timeline), and
# the keyboard's Esc closes it, after which the clock goes on. The screen is kept as pad_menu.png.
#   pad_menu.sh BINARY BUILD_DIR WORK_DIR
set -u
source "$(dirname "$0")/window_common.sh"
command -v xdotool >/dev/null || missing_tool xdotool
command -v import >/dev/null || missing_tool "ImageMagick's import"
for t in $(seq 1000 250 60000); do echo "$t shot clock_$t.png"; done > clock.txt
cat > pad.txt <<'PAD'
100 attach
6000 press leftshoulder
6100 release leftshoulder
PAD
cat > play.sh <<'PLAY'
#!/bin/bash
count() { ls clock_*.png 2>/dev/null | wc -l; }
RIMBLAZE_VIRTUAL_PAD=pad.txt "$1" --script clock.txt --record rec.txt >stdout.txt 2>stderr.txt &
game=$!
win=$(timeout 30 xdotool search --sync --name '^RimBlaze' | head -1)
xdotool windowfocus "$win" 2>/dev/null
sleep 7.5
import -window "$win" pad_menu.png
count > menu_a.txt; sleep 2; count > menu_b.txt
xdotool key Escape; sleep 2
count > after.txt
kill $game; wait $game
PLAY
chmod +x play.sh
in_window 90 ./play.sh "$binary"
n() { cat "$1" 2>/dev/null || echo 0; }
fail=0
echo "pictures: $(n menu_a.txt) and $(n menu_b.txt) under the menu, $(n after.txt) after it"
[ "$(n menu_a.txt)" -gt 0 ] && [ "$(n menu_a.txt)" == "$(n menu_b.txt)" ] ||
  { echo "the game clock ran under the pad's menu"; fail=1; }
[ "$(n after.txt)" -gt "$(n menu_b.txt)" ] || { echo "the clock did not go on once the menu closed"; fail=1; }
# The menu's box: the machine's blue over the title's black, in the middle of the window.
blue=$(convert pad_menu.png -fill black +opaque '#0000AA' -fill white -opaque '#0000AA' -format '%[fx:mean]' info:)
echo "the menu's blue covers $blue of the window"
awk -v b="$blue" 'BEGIN { exit !(b > 0.15) }' || { echo "no menu over the title"; fail=1; }
grep -qE ' (press|release) ' rec.txt && { echo "a key reached the game:"; grep -E ' (press|release) ' rec.txt | head -3; fail=1; }
exit $fail
