#!/bin/bash
# The real window under a virtual X display: a script plays into the window up to the "Play Again ?"
# prompt and answers "n"; the game must leave with code 0 and the farewell, and look right on the way.
#   window_smoke.sh BINARY BUILD_DIR WORK_DIR
set -u
source "$(dirname "$0")/window_common.sh"
{
  cat "$fixtures/through_title.script"
  printf '13000 shot court.png\n13500 tap Esc\n14500 shot prompt.png\n20000 tap n\n'
} > smoke.txt
# The game, and a look at the screen itself while the prompt waits.
"${window_env[@]}" "$binary" --script smoke.txt --seed 3 --wav sound.wav >stdout.txt 2>stderr.txt &
game=$!
sleep 17
if command -v import >/dev/null; then
  import -window root screen_prompt.png
else
  [ "${CI:-}" = true ] && missing_tool "ImageMagick's import"
  echo "ImageMagick's import is not installed: the window's picture of the prompt is not looked at"
fi
wait $game
code=$?
printf 'Thanks for playing RimBlaze!\nPlease report any comments/bugs/suggestions to the author:\nhttps://rimblaze.example.org/\n\n' > expected.txt
fail=0
[ "$code" == 0 ] || { echo "exit code $code, expected 0"; fail=1; }
# The window shows the prompt: yellow letters (colour 14, #FFFF55) scaled up on black.
if [ -s screen_prompt.png ]; then
  yellow=$(convert screen_prompt.png -fill black +opaque '#FFFF55' -fill white -opaque '#FFFF55' \
           -format '%[fx:int(mean*w*h+0.5)]' info:)
  [ "$yellow" -gt 4000 ] || { echo "the window does not show the prompt ($yellow yellow pixels)"; fail=1; }
  echo "window at the prompt: $yellow yellow pixels"
fi
cmp -s stdout.txt expected.txt || { echo "farewell differs:"; cat stdout.txt; fail=1; }
[ "$(stat -c %s sound.wav 2>/dev/null || echo 0)" -gt 100000 ] || { echo "the window's speaker was not rendered"; fail=1; }
for shot in court.png prompt.png; do [ -s "$shot" ] || { echo "no $shot"; fail=1; }; done
cat stderr.txt
exit $fail
