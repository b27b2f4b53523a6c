#!/bin/bash
# The speaker heard against the speaker in game time: a seeded session played in the window under a
# virtual X display until the first miss's falling sweep (700 Hz down, one step each millisecond),
# the sound card's stream captured by SDL's disk audio driver and the same session's --wav beside it.
# For each, the sweep's cycles are measured (rising zero crossings, interpolated) and the share of
# consecutive cycles at the same pitch (within 0.1 %) reported; then the two are compared cycle by
# cycle. Pinned to CPUS (default 13,14).
#   bench/sweep_audio.sh BUILD_DIR
# Needs xvfb-run and python3. Ends everything it starts, also when the run fails (bench/ends.sh), and
# says so.
set -u
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=bench/ends.sh
. "$here/ends.sh"
cpus=${CPUS:-13,14}
bench_need xvfb-run
bench_scratch "$build" && printf 'AL' > "$work/player" || exit 1
gather=
# Whatever the bench started ends with it, also when the window run fails: the FIFO goes first, so that
# the gatherer starts no new cat on it (one blocked there would hold the caller's output open for good),
# then the gatherer and its cat.
finish() {
  rm -f "$work/pipe"
  bench_end
}
trap finish EXIT
# The whole-match golden session up to its first shot, which misses: the sweep follows.
awk '$1 ~ /^[0-9]+$/ && $1 < 17000' "$here/../tests/golden/whole_match.script" > "$work/script"
echo "21000 quit" >> "$work/script"
# The speaker lets its device go in silences; each opening starts the driver's file afresh, so the stream
# goes through a pipe that gathers every opening's part.
mkfifo "$work/pipe" || exit 1
# (Its word on the cat it loses at the end, "Terminated", is not the bench's.)
(while [ -p "$work/pipe" ]; do cat "$work/pipe" >> "$work/stream.raw"; done) 2>/dev/null &
gather=$!
bench_started "$gather"
(cd "$work" && XDG_CONFIG_HOME=$work/config SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=$work/pipe \
  taskset -c "$cpus" xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$build/rimblaze" --seed 3 --script script --wav game.wav >/dev/null 2>"$work/stderr.txt") ||
  { echo "the window run failed"; cat "$work/stderr.txt"; exit 1; }
rm -f "$work/pipe"
pkill -P "$gather" 2>/dev/null
kill "$gather" 2>/dev/null
wait "$gather" 2>/dev/null
gather=
python3 - "$work/stream.raw" "$work/game.wav" <<'ANALYSE'
import array, sys, wave

def cycles(samples, rate):
    """(start time, period) of every cycle, from the rising zero crossings, interpolated."""
    out, last = [], None
    for i in range(1, len(samples)):
        a, b = samples[i - 1], samples[i]
        if a < 0.0 <= b:
            t = (i - 1 + a / (a - b)) / rate
            if last is not None and t - last < 0.1:
                out.append((last, t - last))
            last = t
    return out

def sweep(cs):
    """The cycles of the falling sweep: from the first cycle near 700 Hz that goes on falling."""
    for k in range(len(cs) - 50):
        if abs(1 / cs[k][1] - 700) < 12 and 1 / cs[k + 40][1] < 1 / cs[k][1] - 20:
            run = [cs[k]]
            for c in cs[k + 1:]:
                if c[0] - (run[-1][0] + run[-1][1]) > 0.002 or 1 / c[1] > 1 / run[-1][1] * 1.05:
                    break
                run.append(c)
            return run
    return []

def repeated(run):
    same = sum(1 for a, b in zip(run, run[1:]) if abs(a[1] - b[1]) <= 0.001 * a[1])
    return 100.0 * same / max(1, len(run) - 1)

raw = array.array('f')
with open(sys.argv[1], 'rb') as f:
    raw.frombytes(f.read())
with wave.open(sys.argv[2]) as w:
    rate = w.getframerate()
    pcm = array.array('h', w.readframes(w.getnframes()))
heard = sweep(cycles(raw, 48000))
rendered = sweep(cycles([s / 32768.0 for s in pcm], rate))
print("sweep in the stream heard: %4d cycles, %5.1f %% at the same pitch as the one before" %
      (len(heard), repeated(heard)))
print("sweep in the --wav file:   %4d cycles, %5.1f %% at the same pitch as the one before" %
      (len(rendered), repeated(rendered)))
n = min(len(heard), len(rendered))
if n:
    diffs = sorted(abs(a[1] - b[1]) * 48000 for a, b in zip(heard[:n], rendered[:n]))
    print("cycle by cycle, stream against file: median %.3f, max %.3f samples apart in period (%d cycles)" %
          (diffs[len(diffs) // 2], diffs[-1], n))
ANALYSE
