#!/bin/bash
# The window shows the game's icon: the window manager's icon property holds the 64x64 picture the
# picture maker drew, pixel for pixel.
#   window_icon.sh BINARY BUILD_DIR WORK_DIR
set -u
source "$(dirname "$0")/window_common.sh"
for tool in xdotool xprop; do command -v $tool >/dev/null || missing_tool $tool; done
"${window_env[@]}" "$binary" >stdout.txt 2>stderr.txt &
game=$!
xprop -id "$(window_of $game)" -f _NET_WM_ICON 32c ' = $0+' _NET_WM_ICON > icon.txt
kill -TERM $game
wait $game
# The property: width, height, then the pixels as 0xAARRGGBB numbers.
sed "s/^[^=]*=//" icon.txt | tr -c "0-9\n" " " | tr -s " " "\n" | grep -v "^$" > shown.txt
{ echo 64; echo 64; grep -o '0x[0-9A-F]*u' "$build/generated/window_icon.cpp" | tr -d u | while read -r hex; do echo $((hex)); done; } > drawn.txt
[ "$(wc -l < drawn.txt)" = $((2 + 64 * 64)) ] || { echo "the drawn icon is not 64x64"; exit 1; }
cmp -s shown.txt drawn.txt || { echo "the window's icon differs from the drawn one:"; head -c 300 icon.txt; echo; exit 1; }
echo "the window shows the 64x64 icon"
exit 0
