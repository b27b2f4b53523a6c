#!/bin/bash
# The manual page's binding example, key_shoot = Enter, RightCtrl, in the settings file, and a whole session
# played live with the keys a player then uses: the options set with the arrows and Enter (play to 2,
# Fast, Hard), a name typed and Enter, Enter and the right Ctrl shooting in the match, Enter on the
# game over, Space on the statistics, N at the prompt. Every screen answers; the record holds Enter
# with the shot beside it, and replays headless to the same trace. Each screen is kept as a PNG.
#   binding_example.sh BINARY BUILD_DIR WORK_DIR
set -u
source "$(dirname "$0")/window_common.sh"
command -v xdotool >/dev/null || missing_tool xdotool
command -v import >/dev/null || missing_tool "ImageMagick's import"
mkdir -p config/rimblaze
# The example stands in the manual page's FILES; the README sends a player there for his own keys.
sed -n 's/^\(key_shoot = Enter, RightCtrl\).*/\1/p' "$fixtures/../../dist/rimblaze.6" | head -1 > config/rimblaze/rimblaze.conf
[ -s config/rimblaze/rimblaze.conf ] || { echo "the manual page has no key_shoot = Enter, RightCtrl"; exit 1; }
grep -A2 '^Your own keys: ' "$fixtures/../../README.md" | grep -qF '`man rimblaze`' ||
  { echo "the README does not send a player to man rimblaze for his own keys"; exit 1; }
cat > play.sh <<'PLAY'
#!/bin/bash
"$1" --seed 5 --record rec.txt --trace window.txt >stdout.txt 2>stderr.txt &
game=$!
win=$(timeout 30 xdotool search --sync --name '^RimBlaze' | head -1)
xdotool windowfocus "$win" 2>/dev/null
shot() { import -window "$win" "$1.png" 2>/dev/null; }
sleep 6
shot title
xdotool keydown Down; sleep 3.5; xdotool keyup Down; sleep 0.3   # play to 2
xdotool key Return; sleep 0.3
xdotool key Up; sleep 0.3; xdotool key Return; sleep 0.3         # Fast
xdotool key Down; sleep 0.3; xdotool key Return; sleep 0.3       # Hard
shot options
xdotool key Return; sleep 0.3; xdotool key Return; sleep 0.5     # outs, sound
shot name_entry
xdotool type --delay 150 rb; sleep 0.3; xdotool key Return; sleep 4
shot match
for _ in 1 2 3; do xdotool key Return; sleep 0.7; xdotool key Control_R; sleep 0.7; done
# the match is played to 2: wait for its end, however many shots that takes
# (the game-over screen's blue reaches the window's corner)
# (the right Ctrl shoots whenever he holds the ball, so the match is soon over on a slow machine too)
for _ in $(seq 120); do
  xdotool key Control_R
  import -window "$win" corner.png 2>/dev/null
  [ "$(convert corner.png -crop 1x1+4+4 -format '%[hex:p{0,0}]' info: 2>/dev/null)" == 0000AA ] && break
  sleep 0.5
done
# Each end screen takes its key only once it asks for it (a key tapped during the flash of GAME OVER is
# let go before the screen looks, as on the PC): wait for its prompt's colour in its row.
shows() {  # shows COLOUR GEOMETRY: the window (1280x960) has pixels of COLOUR inside GEOMETRY (WxH+X+Y)
  for _ in $(seq 60); do
    import -window "$win" band.png 2>/dev/null
    [ "$(convert band.png -crop "$2" +repage -fill black +opaque "$1" -fill white -opaque "$1" \
         -format '%[fx:int(mean*w*h+0.5)]' info: 2>/dev/null || echo 0)" -gt 50 ] && return 0
    sleep 0.25
  done
  return 1
}
shows '#FFFF55' 1280x40+0+830   # "Press <Enter> to View Stats"
shot game_over
xdotool key Return
shows '#55FFFF' 120x40+670+865  # "Space>" of "Press <Space>", clear of the columns' frames
shot statistics
xdotool key space; sleep 1.5
shot prompt
xdotool key n
wait $game
echo $? > code.txt
PLAY
chmod +x play.sh
in_window 150 ./play.sh "$binary"
fail=0
ended_well || fail=1
grep -q 'Thanks for playing RimBlaze!' stdout.txt || { echo "no farewell"; fail=1; }
grep -q '^match playto=2 speed=6 skill=1 ' window.txt || { echo "the options were not set: $(grep '^match' window.txt)"; fail=1; }
grep -q '^end score=' window.txt || { echo "the match did not end"; fail=1; }
[ "$(cat player)" == RB ] || { echo "the name typed is not kept: \"$(cat player)\""; fail=1; }
# Enter in the match: itself and the shot (Ctrl) at the same moment.
awk '$2 == "press" && $3 == "Enter" { t[$1] = 1 } $2 == "press" && $3 == "Ctrl" && t[$1] { n++ } END { exit !(n >= 3) }' \
  rec.txt || { echo "Enter did not shoot as well"; grep -E 'press (Enter|Ctrl|RightCtrl)' rec.txt; fail=1; }
grep -q ' press RightCtrl$' rec.txt || { echo "the right Ctrl never reached the game"; fail=1; }
[ -s stderr.txt ] && { echo "complaints:"; cat stderr.txt; fail=1; }
for p in title options name_entry match game_over statistics prompt; do [ -s $p.png ] || { echo "no $p.png"; fail=1; }; done
printf 'AL' > player
seed=$(sed -n '1s/.*--seed \([0-9][0-9]*\).*/\1/p' rec.txt)
"$binary" --headless --script rec.txt --trace replay.txt --seed "$seed" >replay_out.txt 2>replay_err.txt
cmp -s window.txt replay.txt || { echo "traces differ"; diff window.txt replay.txt | head; fail=1; }
exit $fail
