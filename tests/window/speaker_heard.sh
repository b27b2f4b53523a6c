#!/bin/bash
# The speaker heard through a real sound server of the check's own (a user PulseAudio daemon with a null
# sink, the monitor recorded with time stamps), the game in its window on a virtual display playing the
# title's tune and the start of a match: every sound is heard, each tone at most 9 ms (median) and 12 ms
# (p90) after its time (about 5-7 ms on an idle machine: the margin is a loaded one's), the device let go
# only after a second of silence and taken again only for a tone, and no more than a third of the sounds held longer than in --wav
# (a change placed late); the changes off the session's one latency and the drop-outs are reported.
# SERVER=pipewire runs it on PipeWire through pipewire-pulse, DRIVER=pipewire through SDL's own driver.
#   speaker_heard.sh BINARY BUILD_DIR WORK_DIR
set -u
export SERVER=${SERVER:-pulseaudio} DRIVER=${DRIVER:-pulseaudio}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/sound_server.sh"
for tool in Xvfb xvfb-run; do command -v "$tool" >/dev/null || missing_tool=$tool; done
if [ -n "${missing_tool:-}" ] || ! need_sound_tools >/dev/null; then
  # Without the tool: a skip, except in CI, where the check must run.
  [ "${CI:-}" = true ] && { echo "FAIL: $missing_tool is not installed (CI=true)"; exit 1; }
  echo "$missing_tool is not installed: skipped"
  exit 77
fi
source "$here/window_common.sh"
trap 'stop_sound_server; end_everything' EXIT
start_sound_server "$work/server" || exit 1
# The whole-match session's title, its tune and the first half minute of play: the first tone after the
# device was let go and tones while it is open.
awk '$1 ~ /^[0-9]+$/ && $1 < 40000' "$fixtures/../golden/whole_match.script" > heard.script
echo "42000 quit" >> heard.script
start_recording "$work/heard" || exit 1
SDL_AUDIODRIVER=$DRIVER RIMBLAZE_SPEAKER_LOG=$work/probe.log in_window 120 "$binary" --seed 3 --script heard.script \
  --wav game.wav >stdout.txt 2>stderr.txt
code=$?
sleep 0.3
stop_recording
[ "$code" = 0 ] || { echo "the game ended with $code"; cat stderr.txt; exit 1; }
grep -q '^open' probe.log || { echo "the speaker never opened the sound device"; cat stderr.txt; exit 1; }
python3 "$heard_tool" analyse "$work/heard" game.wav probe.log --check 9 12
