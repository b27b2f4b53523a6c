#!/bin/bash
# Measures the game's CPU time while it waits in its window (the title screen's first option) under
# a virtual X display: ten seconds of /proc/PID/stat, as a share of one core.
#   bench/idle_cpu.sh BUILD_DIR   (needs xvfb-run; SDL_AUDIODRIVER=dummy unless set)
set -u
build=$(cd "${1:-build}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/court.scn" "$build/dunk.scn" "$work/" && printf 'AL' > "$work/player"
cat > "$work/measure.sh" <<'MEASURE'
#!/bin/bash
cd "$(dirname "$0")"
"$1" >/dev/null 2>&1 &
game=$!
sleep 8   # past the splash and the growing title: the game now idles on "Play to"
t1=$(awk '{print $14 + $15}' /proc/$game/stat)
sleep 10
t2=$(awk '{print $14 + $15}' /proc/$game/stat)
kill -TERM $game
wait $game
hz=$(getconf CLK_TCK)
awk -v d=$((t2 - t1)) -v hz="$hz" 'BEGIN { printf "CPU while waiting in the window: %.1f%% of one core\n", 100 * d / hz / 10 }'
MEASURE
chmod +x "$work/measure.sh"
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} xvfb-run -a -s "-screen 0 1280x1024x24" "$work/measure.sh" "$build/rimblaze"
