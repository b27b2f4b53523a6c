#!/bin/bash
# The game's memory over a long window session under a storm of real key events: the window under a
# virtual X display, keys sent through the X server as fast as xdotool sends them (arrows, Enter, Space,
# Ctrl, Esc, "y": every screen in turn, matches left and started again, never "n"), and the resident set
# read from /proc every 10 s. Reports the RSS after the first minute and how far it strays after it.
#   bench/rss_key_storm.sh BUILD_DIR [MINUTES]   (default 10; needs xvfb-run and xdotool)
# Ends everything it starts (the game and the storm), also when the game crashes under it
# (bench/ends.sh), and says so; a game that ended early is named with its exit code.
set -u
build=$(cd "${1:-build}" && pwd)
minutes=${2:-10}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/ends.sh
. "$here/ends.sh"
bench_need xvfb-run xdotool
bench_scratch "$build" && printf 'AL' > "$work/player" || exit 1
cat > "$work/storm.sh" <<'STORM'
#!/bin/bash
cd "$(dirname "$0")"
bench_inner=1
# shellcheck source=/dev/null
. ./ends.sh
binary=$1 seconds=$2
"$binary" --record record.txt >/dev/null 2>stderr.txt &
game=$!
bench_started $game
win=$(timeout 30 xdotool search --sync --all --pid $game --name '^RimBlaze' | head -1)
xdotool windowfocus "$win" 2>/dev/null
rss() { awk '/^VmRSS/ {print $2}' /proc/$game/status; }
keys=(Left Right Up Down Return space Control_L Left Up Right Down Return y Escape)
( while kill -0 $game 2>/dev/null; do xdotool key --delay 1 "${keys[@]}"; done ) 2>/dev/null &
storm=$!
bench_started $storm
start=$(date +%s)
: > rss.txt
while [ $(( $(date +%s) - start )) -lt "$seconds" ] && kill -0 $game 2>/dev/null; do
  echo "$(( $(date +%s) - start )) $(rss)" >> rss.txt
  sleep 10
done
echo "$(( $(date +%s) - start )) $(rss)" >> rss.txt
kill $storm 2>/dev/null; wait $storm 2>/dev/null
early=
kill -0 $game 2>/dev/null || early=" before the storm's end (it crashed or quit under it)"
kill -TERM $game 2>/dev/null; wait $game
echo "game ended with $?$early; $(grep -Ec " (press|release) " record.txt) key events recorded" >> rss.txt
STORM
chmod +x "$work/storm.sh"
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} xvfb-run -a -s "-screen 0 1280x1024x24" "$work/storm.sh" "$build/rimblaze" \
  $((minutes * 60))
cat "$work/rss.txt" | awk '
  /^game/ { print; next }
  { t[NR] = $1; r[NR] = $2; n = NR }
  END {
    base = -1
    for (i = 1; i <= n; ++i) if (t[i] >= 60 && base < 0) { base = r[i]; bt = t[i] }
    if (base < 0) { print "session shorter than a minute"; exit 1 }
    lo = base; hi = base
    for (i = 1; i <= n; ++i) if (t[i] >= bt) { if (r[i] < lo) lo = r[i]; if (r[i] > hi) hi = r[i] }
    printf "RSS at %d s: %d kB; from then to %d s: %d .. %d kB (%+d kB at most, %+d kB at the end)\n",
           bt, base, t[n], lo, hi, (hi - base > base - lo ? hi - base : lo - base), r[n] - base
  }'
