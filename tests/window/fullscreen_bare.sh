#!/bin/bash
# Fullscreen on an X server with no window manager (a bare Xvfb starts none): Alt+Enter, and fullscreen = 1
# at the start, put the picture where it belongs, its first and last rows on the screen's rows for them
# (1280x960 in the middle of 1280x1024, the black bands above and below 32 rows each), and Alt+Enter
# again gives the window back at its size. The splash is held still with the pause while it is looked at.
#   fullscreen_bare.sh BINARY BUILD_DIR WORK_DIR
set -u
source "$(dirname "$0")/window_common.sh"
command -v xdotool >/dev/null || missing_tool xdotool
command -v import >/dev/null || missing_tool "ImageMagick's import"
command -v xwininfo >/dev/null || missing_tool xwininfo
echo "1000 shot splash.png" > splash.txt
cat > play.sh <<'PLAY'
#!/bin/bash
# $1 the game, $2 the case: toggled (Alt+Enter) or started (fullscreen = 1)
"$1" --script splash.txt >stdout_$2.txt 2>stderr_$2.txt &
game=$!
win=$(timeout 30 xdotool search --sync --pid $game --name '^RimBlaze' | head -1)
xdotool windowfocus "$win" 2>/dev/null
sleep 1.5
xdotool key Pause
[ "$2" == toggled ] && xdotool key alt+Return
sleep 1.5
import -window root screen_$2.png
xwininfo -id "$win" | awk '/Absolute upper-left X|Absolute upper-left Y|Width|Height/ { printf "%s ", $NF }' > geometry_$2.txt
if [ "$2" == toggled ]; then
  xdotool key alt+Return; sleep 1.5
  xwininfo -id "$win" | awk '/Absolute upper-left X|Absolute upper-left Y|Width|Height/ { printf "%s ", $NF }' > back_$2.txt
fi
kill $game; wait $game
PLAY
chmod +x play.sh
fail=0
# rows FROM COUNT of the screen against the same rows of the splash, two times as large
same_rows() {
  local screen=$1 screenRow=$2 pictureRow=$3 rows=$4
  convert splash.png -filter point -resize 200% -crop 1280x$rows+0+$pictureRow +repage want.png
  convert "$screen" -crop 1280x$rows+0+$screenRow +repage got.png
  [ "$(compare -metric AE want.png got.png null: 2>&1)" == 0 ]
}
black_rows() { [ "$(convert "$1" -crop 1280x$3+0+$2 +repage -format '%[fx:maxima]' info:)" == 0 ]; }
for case in toggled started; do
  rm -f splash.png
  rm -rf config && mkdir -p config/rimblaze
  [ $case == started ] && echo 'fullscreen = 1' > config/rimblaze/rimblaze.conf
  in_window 60 ./play.sh "$binary" $case
  [ -s splash.png ] && [ -s screen_$case.png ] || { echo "$case: no pictures"; fail=1; continue; }
  echo "$case: the window at $(cat geometry_$case.txt)(x y width height)"
  [ "$(cat geometry_$case.txt)" == "0 0 1280 1024 " ] || { echo "$case: the window does not cover the screen"; fail=1; }
  same_rows screen_$case.png 32 0 100 || { echo "$case: the picture's first rows are not on rows 32 on"; fail=1; }
  same_rows screen_$case.png 792 760 200 || { echo "$case: the picture's last rows are not on rows 792 to 991"; fail=1; }
  black_rows screen_$case.png 0 32 || { echo "$case: the band above the picture is not black"; fail=1; }
  black_rows screen_$case.png 992 32 || { echo "$case: the band below the picture is not black"; fail=1; }
done
echo "toggled back: $(cat back_toggled.txt 2>/dev/null)"
[ "$(cat back_toggled.txt 2>/dev/null)" == "0 32 1280 960 " ] || { echo "Alt+Enter did not give the window back"; fail=1; }
exit $fail
