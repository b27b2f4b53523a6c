#!/bin/bash
# The speaker heard through a real sound server of the bench's own: a user PulseAudio daemon (or
# PipeWire with pipewire-pulse) with a 48 kHz null sink in a private runtime folder, the sink's monitor
# recorded at 2 ms of latency and time-stamped, the whole-match golden session played in the window on
# a virtual X display with the speaker's probe on (RIMBLAZE_SPEAKER_LOG) and --wav beside it. Reports,
# for the device closed (the first tone after it let go) and open: the delay from the tone's due time to
# the output (median, p90, max), the changes more than 1 ms from their place against --wav, the
# drop-outs, and the game's CPU over the run (share of one core).
#   bench/speaker_heard.sh BUILD_DIR
# SERVER=pulseaudio (default) or pipewire; the game's own client of the PulseAudio protocol (default),
# SPEAKER=sdl for SDL's PulseAudio driver in its place, DRIVER=pipewire for SDL's own PipeWire driver;
# LOAD=N busy loops beside the game; MATCHES=N plays the session N times over (a long match), MINUTES=N
# as many times as N minutes of play take (MINUTES=10: the ten-minute match);
# SOUND=off plays it with the game's sound option off (the CPU without sound); LET_GO_MS=N has the
# speaker let its device go after N ms of silence (RIMBLAZE_SPEAKER_LET_GO_MS; the game's own is a
# second, so that nearly every sound finds it closed and opens it afresh), OPEN=1 after 30 s (held
# through the match, every sound on one stream), CLOSED=1 after a second. Pinned to CPUS (default 13,14). Ends everything it starts
# (the sound server, the recorder, the window run, the busy loops), also when the run fails
# (bench/ends.sh), and says so; KEEP=DIR keeps the work folder there.
set -u
build=$(cd "${1:-build}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
tests=$here/../tests
# shellcheck source=bench/ends.sh
. "$here/ends.sh"
work=$(mktemp -d)
chmod 755 "$work"
export SERVER=${SERVER:-pulseaudio} DRIVER=${DRIVER:-pulseaudio}
# shellcheck source=../tests/window/sound_server.sh
. "$tests/window/sound_server.sh"
cleanup() {
  bench_stop
  stop_sound_server
  [ -n "${KEEP:-}" ] && { rm -rf "$KEEP"; cp -r "$work" "$KEEP"; }
  bench_work=$work
  bench_end
}
trap cleanup EXIT
need_sound_tools || exit 77
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed"; exit 77; }
cpus=${CPUS:-13,14}
start_sound_server "$work" || exit 1
cp "$build/court.scn" "$build/dunk.scn" "$work/" && printf 'AL' > "$work/player" || exit 1
script=$tests/golden/whole_match.script
if [ "${SOUND:-on}" = off ]; then
  # The options' fifth row is the sound (the session's Enter at 5.9 s leaves the fourth): an arrow turns
  # it off before the Enter at 6.2 s leaves it.
  awk '$1 == 6200 { print "6000 press Right"; print "6050 release Right" } { print }' "$script" > "$work/script"
else
  cp "$script" "$work/script"
fi
matches=${MATCHES:-1}
# The session lasts its last line's time; N minutes of play take that many sessions, rounded up.
[ -n "${MINUTES:-}" ] && matches=$(awk -v m="$MINUTES" '$1 ~ /^[0-9]+$/ { t = $1 } END { n = int((m * 60000 + t - 1) / t); print n < 1 ? 1 : n }' "$script")
if [ "$matches" -gt 1 ]; then
  # The play-again prompt answered yes and the match played again, its times moved on.
  awk -v n="$matches" '
    $1 ~ /^[0-9]+$/ { lines[++count] = $0; last = $1 }
    END {
      for (m = 0; m < n; m++) for (i = 1; i <= count; i++) {
        split(lines[i], f, " "); t = f[1] + m * (last + 3000)
        if (m < n - 1 && i == count) { print t " tap y"; continue }
        rest = substr(lines[i], length(f[1]) + 1)
        if (m > 0 && t < m * (last + 3000) + 15000) continue
        print t rest
      }
    }' "$script" > "$work/script"
fi
loads=()
for _ in $(seq "${LOAD:-0}"); do
  taskset -c "$cpus" sh -c 'while :; do :; done' &
  loads+=($!)
  bench_started $!
done
start_recording "$work/heard" || exit 1
# The game's own id, for its CPU in the match (from 20 s, the tip-off, to the session's last 40 s).
printf '#!/bin/sh\necho $$ > "%s/game.pid"\nexec "$@"\n' "$work" > "$work/run.sh" && chmod +x "$work/run.sh"
letgo_ms=${LET_GO_MS:-}
[ "${CLOSED:-0}" = 1 ] && letgo_ms=1000
[ "${OPEN:-0}" = 1 ] && letgo_ms=30000
letgo=()
[ -n "$letgo_ms" ] && letgo=("RIMBLAZE_SPEAKER_LET_GO_MS=$letgo_ms")
[ "${SPEAKER:-own}" = sdl ] && letgo+=(RIMBLAZE_SPEAKER=sdl)
speaker="the game's own PulseAudio client"
[ "${SPEAKER:-own}" = sdl ] && speaker="SDL's $DRIVER driver"
[ "$DRIVER" != pulseaudio ] && speaker="SDL's $DRIVER driver"
(cd "$work" && env "${letgo[@]}" XDG_CONFIG_HOME=$work/config SDL_AUDIODRIVER=$DRIVER RIMBLAZE_SPEAKER_LOG=$work/probe.log \
  taskset -c "$cpus" xvfb-run -a -s "-screen 0 1280x1024x24" \
  ./run.sh "$build/rimblaze" --seed 3 --script script --wav game.wav >/dev/null 2>"$work/stderr.txt"; echo $? > code.txt) &
runner=$!
bench_started "$runner"
ticks() { awk '{print $14 + $15}' "/proc/$(cat "$work/game.pid")/stat"; }
span=$(( $(awk '$1 ~ /^[0-9]+$/ { t = $1 } END { print int(t / 1000) }' "$work/script") - 60 ))
sleep 20
t1=$(ticks)
sleep "$span"
t2=$(ticks)
wait "$runner"
[ "$(cat "$work/code.txt")" = 0 ] || { echo "the window run failed"; cat "$work/stderr.txt"; exit 1; }
sleep 0.5
stop_recording
[ ${#loads[@]} -gt 0 ] && kill "${loads[@]}"
echo "server $SERVER, speaker: $speaker, load ${LOAD:-0} busy loops, sound ${SOUND:-on}, $matches match(es)${letgo_ms:+, the device let go after $letgo_ms ms of silence}"
awk -v d=$((t2 - t1)) -v hz="$(getconf CLK_TCK)" -v s="$span" \
  'BEGIN { printf "the game'\''s CPU in the match: %.2f %% of a core over %d s\n", 100 * d / hz / s, s }'
grep -v '^ALSA' "$work/stderr.txt" | head -5
[ "${SOUND:-on}" = off ] && exit 0
python3 "$tests/support/speaker_heard.py" analyse "$work/heard" "$work/game.wav" "$work/probe.log"
