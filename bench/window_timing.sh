#!/bin/bash
# Times the game in its window under a virtual X display with Mesa's software OpenGL offered (no GPU),
# everything pinned to the same processors (CPUS, default 13,14) so that runs compare:
#   - the first frame: exec to the window's first damage event;
#   - the waiting title ("Play to"): CPU as a share of one core and the main thread's wake-ups a second
#     (its voluntary context switches), over 10 s;
#   - key to screen on the name entry: 300 presses through the X test extension, "a" and Backspace in
#     turn, each timed to the window's next damage event; then the same presses into a bare X client of
#     the bench's own that paints on each press: that is the floor (the X server, the input path, one
#     drawing request), and the game's median less the floor's is what the port itself adds;
#   - a match: 10 s of arrows held and let go, CPU as a share of one core, and the peak resident set.
#   bench/window_timing.sh BUILD_DIR [extra game options...]
# Needs xvfb-run, xdotool and BUILD_DIR/key_to_screen (libxdamage-dev, libxtst-dev). Ends everything it
# starts, also when the game crashes under it (bench/ends.sh), and says so.
set -u
build=$(cd "${1:-build}" && pwd)
shift || true
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/ends.sh
. "$here/ends.sh"
cpus=${CPUS:-13,14}
bench_need xvfb-run xdotool
[ -x "$build/key_to_screen" ] || { echo "$build/key_to_screen is not built (libxdamage-dev, libxtst-dev)"; exit 77; }
bench_scratch "$build" || exit 1
cat > "$work/measure.sh" <<'MEASURE'
#!/bin/bash
# Inside the virtual display: one run of the game, every figure printed.
cd "$(dirname "$0")"
bench_inner=1
# shellcheck source=/dev/null
. ./ends.sh
probe=$1
shift
printf 'AL' > player
export XDG_CONFIG_HOME=$PWD/config   # no settings file of the user's shapes the window
"$probe" first-frame "$@" > first.txt 2>/dev/null
game=$(awk '/^pid/ {print $2}' first.txt)
sed -n 1p first.txt
[ -n "$game" ] || { echo "the game showed no first frame"; exit 1; }
bench_started "$game"
ticks() { awk '{print $14 + $15}' /proc/$game/stat; }
wakes() { awk '/^voluntary_ctxt_switches/ {print $2}' /proc/$game/task/$game/status; }
share() { awk -v d=$(($2 - $1)) -v hz="$(getconf CLK_TCK)" -v s="$3" 'BEGIN { printf "%.2f", 100 * d / hz / s }'; }
win=$(timeout 30 xdotool search --sync --pid $game --name '^RimBlaze' | head -1)
xdotool windowfocus "$win" 2>/dev/null
sleep 8   # past the splash and the growing title: the game now waits on "Play to"
bench_running "$game" "the game" || exit 1
t1=$(ticks); w1=$(wakes); sleep 10; t2=$(ticks); w2=$(wakes)
echo "title waiting: CPU $(share "$t1" "$t2" 10)% of one core, main thread wakes $(( (w2 - w1) / 10 )) a second"
# The five options as they are: the name entry comes up.
for i in 1 2 3 4 5; do xdotool key Return; sleep 0.3; done
sleep 1
"$probe" keys "$win" 300
xdotool windowfocus "$win" 2>/dev/null
xdotool key Return   # the name kept: the tip-off
sleep 6
keys=(Left Up Right Down)
t1=$(ticks)
for i in $(seq 0 19); do
  k=${keys[$((i % 4))]}
  xdotool keydown "$k"; sleep 0.4; xdotool keyup "$k"; sleep 0.1
done
bench_running "$game" "the game" || exit 1
t2=$(ticks)
echo "match: CPU $(share "$t1" "$t2" 10)% of one core, peak memory $(awk '/^VmHWM/ {print $2 / 1024}' /proc/$game/status) MB"
kill -TERM "$game"
bench_gone "$game"   # the probe started it: it is no child of this script
MEASURE
cat > "$work/floor.sh" <<'FLOOR'
#!/bin/bash
"$1" floor 300
FLOOR
chmod +x "$work/measure.sh" "$work/floor.sh"
echo "pinned to processors $cpus; $(nproc) processors, load $(cut -d' ' -f1-3 /proc/loadavg)"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} LIBGL_ALWAYS_SOFTWARE=1
taskset -c "$cpus" xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" "$work/measure.sh" "$build/key_to_screen" \
  "$build/rimblaze" "$@"
taskset -c "$cpus" xvfb-run -a -s "-screen 0 1280x1024x24 +extension GLX" "$work/floor.sh" "$build/key_to_screen"
