#!/bin/bash
# The speaker heard through a real sound server of the check's own (a user PulseAudio daemon with a null
# sink, the monitor recorded with time stamps), the game in its window on a virtual display playing the
# title's tune and the start of a match, once with the speaker's own let-go and once with the device
# held open: every sound is heard, each tone at most 8 ms (median) and 10 ms (p90) after its time (about
# 3 ms through the speaker's own client, idle or loaded: the margin is SDL's), the device
# let go only after a second of silence and taken again only for a tone, no more than a third of the
# sounds held longer than in --wav (a change placed late), no drop-out, and the sounds of the two runs
# (a fresh stream at each sound, one stream open throughout) one latency after their time within 1.5 ms.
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
# The whole-match session's title, its tune and the first seconds of play: four sounds. Played twice:
# with the speaker's own let-go (every sound finds the device closed and opens it), and with the device
# held open (every sound after the first finds it open). The two must sound one latency after their
# time, the same within 1.5 ms, with no drop-out.
awk '$1 ~ /^[0-9]+$/ && $1 < 32000' "$fixtures/../golden/whole_match.script" > heard.script
echo "33000 quit" >> heard.script
failed=0
for run in closed open; do
  letgo=()
  [ "$run" = open ] && letgo=(RIMBLAZE_SPEAKER_LET_GO_MS=30000)
  start_recording "$work/heard_$run" || exit 1
  SDL_AUDIODRIVER=$DRIVER RIMBLAZE_SPEAKER_LOG=$work/probe_$run.log in_window 120 "${letgo[@]}" "$binary" --seed 3 \
    --script heard.script --wav "game_$run.wav" >"stdout_$run.txt" 2>"stderr_$run.txt"
  code=$?
  sleep 0.3
  stop_recording
  [ "$code" = 0 ] || { echo "the game ended with $code"; cat "stderr_$run.txt"; exit 1; }
  grep -q '^open' "probe_$run.log" || { echo "the speaker never opened the sound device"; cat "stderr_$run.txt"; exit 1; }
  echo "the device $run between the sounds:"
  SPEAKER_HEARD_FIGURES=$work/figures_$run python3 "$heard_tool" analyse "$work/heard_$run" "game_$run.wav" "probe_$run.log" \
    --check 8 10 --no-dropouts || failed=1
done
read -r closed _ < "$work/figures_closed"
read -r _ open _ < "$work/figures_open"
echo "one latency: $closed ms with the device closed at each sound, $open ms with it open"
awk -v a="$closed" -v b="$open" 'BEGIN { d = a - b; if (d < 0) d = -d; exit !(d <= 1.5) }' || {
  echo "FAIL: a sound finding the device closed and one finding it open are heard more than 1.5 ms apart"
  failed=1
}
exit "$failed"
