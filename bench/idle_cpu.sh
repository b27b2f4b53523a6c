#!/bin/bash
# Measures the game's CPU time while it waits in its window (the title screen's first option) under
# a virtual X display: ten seconds of /proc/PID/stat, as a share of one core.
#   bench/idle_cpu.sh BUILD_DIR   (needs xvfb-run; SDL_AUDIODRIVER=dummy unless set)
# Ends everything it starts, also when the game crashes under it (bench/ends.sh), and says so.
set -u
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/ends.sh
. "$here/ends.sh"
bench_need xvfb-run
bench_scratch "$build" && printf 'AL' > "$work/player" || exit 1
cat > "$work/measure.sh" <<'MEASURE'
#!/bin/bash
cd "$(dirname "$0")"
bench_inner=1
# shellcheck source=/dev/null
. ./ends.sh
"$1" >/dev/null 2>&1 &
game=$!
bench_started $game
sleep 8   # past the splash and the growing title: the game now idles on "Play to"
bench_running $game "the game" || exit 1
t1=$(awk '{print $14 + $15}' /proc/$game/stat)
sleep 10
bench_running $game "the game" || exit 1
t2=$(awk '{print $14 + $15}' /proc/$game/stat)
kill -TERM $game
wait $game
hz=$(getconf CLK_TCK)
awk -v d=$((t2 - t1)) -v hz="$hz" 'BEGIN { printf "CPU while waiting in the window: %.1f%% of one core\n", 100 * d / hz / 10 }'
MEASURE
chmod +x "$work/measure.sh"
SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} xvfb-run -a -s "-screen 0 1280x1024x24" "$work/measure.sh" "$build/rimblaze"
