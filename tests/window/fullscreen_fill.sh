#!/bin/bash
# Fullscreen fills a 1920x1080 screen with no window manager: the picture is the largest 4:3 rectangle,
# 1440x1080 in the middle (black bands of 240 columns left and right), the splash's own bounds scaled
# 2.25 times; with sharp = 1 it is the whole multiple, 1280x960, every pixel a 2x2 block of the splash.
#   fullscreen_fill.sh BINARY BUILD_DIR WORK_DIR
set -u
screen_size=1920x1080
source "$(dirname "$0")/window_common.sh"
command -v xdotool >/dev/null || missing_tool xdotool
command -v import >/dev/null || missing_tool "ImageMagick's import"
echo "1000 shot splash.png" > splash.txt
cat > play.sh <<'PLAY'
#!/bin/bash
# $1 the game, $2 the case
"$1" --script splash.txt >stdout_$2.txt 2>stderr_$2.txt &
game=$!
win=$(timeout 30 xdotool search --sync --pid $game --name '^RimBlaze' | head -1)
xdotool windowfocus "$win" 2>/dev/null
sleep 1.5
xdotool key Pause
sleep 1.5
import -window root screen_$2.png
kill $game; wait $game
PLAY
chmod +x play.sh
fail=0
# close PICTURE CROP: true when the screen's CROP of screen.png matches the same CROP of PICTURE, an
# image of the screen's size (a root mean square difference below 2 %).
close() {
  convert "$1" -crop "$2" +repage want.png
  convert screen.png -crop "$2" +repage got.png
  local rmse
  rmse=$(compare -metric RMSE want.png got.png null: 2>&1 | sed 's/.*(\(.*\))/\1/')
  echo "  $2: $rmse"
  awk -v r="$rmse" 'BEGIN { exit !(r < 0.02) }'
}
for case in smooth sharp; do
  rm -f splash.png
  rm -rf config && mkdir -p config/rimblaze
  echo 'fullscreen = 1' > config/rimblaze/rimblaze.conf
  [ $case == sharp ] && echo 'sharp = 1' >> config/rimblaze/rimblaze.conf
  in_window 60 ./play.sh "$binary" $case
  [ -s splash.png ] && [ -s screen_$case.png ] || { echo "$case: no pictures"; fail=1; continue; }
  cp screen_$case.png screen.png
  # What the screen should show: the splash sharp at twice, then (smooth) smoothed to 1440x1080, in the
  # middle of black; the pause's box in the middle of the picture is left out of the comparison.
  if [ $case == smooth ]; then
    convert splash.png -filter point -resize 200% -filter triangle -resize 1440x1080 \
      -background black -gravity center -extent 1920x1080 expected.png
    bands=(1920x450+0+0 1920x430+0+650)
  else
    convert splash.png -filter point -resize 200% -background black -gravity center -extent 1920x1080 expected.png
    bands=(1920x400+0+0 1920x380+0+640)
  fi
  echo "$case: the screen against the splash $([ $case == smooth ] && echo 'at 1440x1080' || echo 'at 1280x960')"
  for band in "${bands[@]}"; do
    close expected.png "$band" || { echo "$case: the rows $band are not the splash where it belongs"; fail=1; }
  done
done
exit $fail
