#!/bin/bash
# Measures the CPU the game takes in its window under a virtual X display with Mesa's software
# OpenGL (no GPU): ten seconds on a screen that waits (the title's "Play to"), then ten seconds of
# a match played with real key events from the X test extension (xdotool), at the default scale
# and at --scale 1. Figures are shares of one core from /proc/PID/stat.
#   bench/play_cpu.sh BUILD_DIR [extra game options...]
# Needs xvfb-run and xdotool. SDL_AUDIODRIVER=dummy unless set; SDL_RENDER_DRIVER passes through
# (SDL_RENDER_DRIVER=software measures SDL's own software renderer). Ends everything it starts, also when
# the game crashes under it (bench/ends.sh), and says so.
set -u
build=$(cd "${1:-build}" && pwd)
shift || true
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/ends.sh
. "$here/ends.sh"
bench_need xvfb-run xdotool
bench_scratch "$build" || exit 1
cat > "$work/measure.sh" <<'MEASURE'
#!/bin/bash
# Inside the virtual display: one run of the game, both figures printed on one line.
cd "$(dirname "$0")"
bench_inner=1
# shellcheck source=/dev/null
. ./ends.sh
label=$1
shift
printf 'AL' > player
export XDG_CONFIG_HOME=$PWD/config   # no settings file of the user's shapes the window
"$@" >/dev/null 2>&1 &
game=$!
bench_started $game
ticks() { awk '{print $14 + $15}' /proc/$game/stat; }
share() { awk -v d=$(($2 - $1)) -v hz="$(getconf CLK_TCK)" -v s="$3" 'BEGIN { printf "%.1f", 100 * d / hz / s }'; }
win=$(timeout 30 xdotool search --sync --name '^RimBlaze' | head -1)
xdotool windowfocus "$win" 2>/dev/null
sleep 8   # past the splash and the growing title: the game now waits on "Play to"
bench_running $game "$label: the game" || exit 1
t1=$(ticks); sleep 10; t2=$(ticks)
waiting=$(share "$t1" "$t2" 10)
# The options as they are, the name kept, then the tip-off.
for i in 1 2 3 4 5 6; do xdotool key Return; sleep 0.3; done
sleep 6
# The match: the player runs about, arrows held and let go, as a player does.
keys=(Left Up Right Down)
t1=$(ticks)
for i in $(seq 0 19); do
  k=${keys[$((i % 4))]}
  xdotool keydown "$k"; sleep 0.4; xdotool keyup "$k"; sleep 0.1
done
t2=$(ticks)
playing=$(share "$t1" "$t2" 10)
bench_running $game "$label: the game" || exit 1
kill -TERM $game
wait $game
printf '%-28s waiting %5s%%   match %5s%% of one core\n' "$label" "$waiting" "$playing"
MEASURE
chmod +x "$work/measure.sh"
run() {
  SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} LIBGL_ALWAYS_SOFTWARE=1 \
    xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" "$work/measure.sh" "$@"
}
run "default scale" "$build/rimblaze" "$@"
run "--scale 1" "$build/rimblaze" --scale 1 "$@"
