#!/bin/bash
# The speaker heard through each sound server and speaker in turn (bench/speaker_heard.sh, one run
# each), and one table of the figures: the tone's delay to the output with the device closed at each
# sound (let go after a second, the game's own) and held open, the changes off their place, the
# drop-outs and the game's CPU in the match.
#   bench/speaker_heard_table.sh BUILD_DIR
# CONFIGS lists the runs as SERVER:SPEAKER:DEVICE, SPEAKER own (the game's client), sdl (SDL's PulseAudio
# driver) or sdl-pipewire (SDL's PipeWire driver), DEVICE closed or open; LOAD, MINUTES and CPUS pass on.
# Each run ends what it started (bench/ends.sh).
set -u
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
configs=${CONFIGS:-pulseaudio:own:closed pulseaudio:own:open pipewire:own:closed pipewire:own:open pipewire:sdl-pipewire:closed}
echo "| server | speaker | device | load | closed median / p90 / max ms | open median / p90 / max ms | changes off place | drop-outs | CPU % |"
echo "|---|---|---|---|---|---|---|---|---|"
for c in $configs; do
  IFS=: read -r server speaker device <<< "$c"
  env=(SERVER="$server")
  case $speaker in
    sdl) env+=(SPEAKER=sdl) ;;
    sdl-pipewire) env+=(DRIVER=pipewire) ;;
  esac
  if [ "$device" = open ]; then env+=(OPEN=1); else env+=(CLOSED=1); fi
  out=$(env "${env[@]}" "$here/speaker_heard.sh" "$build" 2>&1)
  figure() { grep "$1" <<< "$out" | sed -nE "${2}p" | head -1; }
  closed=$(figure 'device closed' 's/.*median +([0-9.]+) ms, p90 +([0-9.]+) ms, max +([0-9.]+) ms.*\(([0-9]+) sounds\)/\1 \/ \2 \/ \3 (\4)/')
  open=$(figure 'device open ' 's/.*median +([0-9.]+) ms, p90 +([0-9.]+) ms, max +([0-9.]+) ms.*\(([0-9]+) sounds\)/\1 \/ \2 \/ \3 (\4)/')
  off=$(figure 'from their place' 's/.*: ([0-9]+ of [0-9]+).*/\1/')
  drops=$(figure 'drop-outs' 's/.*: ([0-9]+), ([0-9.]+) ms.*/\1 (\2 ms)/')
  cpu=$(figure "CPU in the match" 's/.*: ([0-9.]+) %.*/\1/')
  echo "| $server | $speaker | $device | ${LOAD:-0} | ${closed:--} | ${open:--} | ${off:--} | ${drops:--} | ${cpu:--} |"
  [ -n "${VERBOSE:-}" ] && printf '%s\n' "$out" >&2
done
