# A sound server of the caller's own, for the checks and the bench that hear the speaker: a user
# PulseAudio daemon (SERVER=pulseaudio) or PipeWire with its PulseAudio server (SERVER=pipewire), a
# 48 kHz mono null sink named "heard" in a private runtime folder, and its monitor recorded with time
# stamps (tests/support/speaker_heard.py). Sourced; the caller stops it with stop_sound_server.
# shellcheck shell=bash disable=SC2034
sound_pids=()
heard_tool=$(cd "$(dirname "${BASH_SOURCE[0]}")/../support" && pwd)/speaker_heard.py

# need_sound_tools: true when the tools of SERVER are here; else names the missing one.
need_sound_tools() {
  local tools=(parec pactl python3)
  case "${SERVER:-pulseaudio}" in
    pulseaudio) tools+=(pulseaudio) ;;
    pipewire) tools+=(pipewire pipewire-pulse wireplumber dbus-daemon) ;;
  esac
  for t in "${tools[@]}"; do
    command -v "$t" >/dev/null || { missing_tool=$t; echo "$t is not installed"; return 1; }
  done
}

# start_sound_server DIR: the server running with its runtime folder in DIR/run; exports
# XDG_RUNTIME_DIR and PULSE_SERVER for whatever the caller starts next.
start_sound_server() {
  local dir=$1
  mkdir -p "$dir/run" "$dir/home" && chmod 700 "$dir/run"
  export XDG_RUNTIME_DIR=$dir/run PULSE_SERVER=unix:$dir/run/pulse/native
  # No session bus: the server must not look for one (nor start one).
  export DBUS_SESSION_BUS_ADDRESS=disabled: HOME=$dir/home
  if [ "${SERVER:-pulseaudio}" = pulseaudio ]; then
    cat > "$dir/server.pa" <<PA
load-module module-null-sink sink_name=heard rate=48000 format=float32le channels=1
set-default-sink heard
load-module module-native-protocol-unix
PA
    pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no --system=no \
      --log-target=stderr -F "$dir/server.pa" 2>"$dir/server.log" &
    sound_pids+=($!)
  else
    mkdir -p "$dir/home/.config/pipewire/pipewire.conf.d"
    cat > "$dir/home/.config/pipewire/pipewire.conf.d/heard.conf" <<PW
context.properties = { default.clock.rate = 48000 default.clock.allowed-rates = [ 48000 ] }
context.objects = [
  { factory = adapter args = { factory.name = support.null-audio-sink node.name = heard
    media.class = Audio/Sink audio.position = [ MONO ] audio.rate = 48000 monitor.channel-volumes = true
    node.driver = true } }
]
PW
    export XDG_CONFIG_HOME=$dir/home/.config
    # The session manager links the streams to the sink, and wants a session bus: one of our own.
    dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$dir/bus" 2>/dev/null &
    sound_pids+=($!)
    for _ in $(seq 100); do [ -s "$dir/bus" ] && break; sleep 0.05; done
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$dir/bus")
    export DBUS_SESSION_BUS_ADDRESS
    pipewire 2>"$dir/server.log" &
    sound_pids+=($!)
    # The session manager gives up at once when the server is not listening yet: it waits for the socket.
    for _ in $(seq 100); do [ -S "$dir/run/pipewire-0" ] && break; sleep 0.05; done
    wireplumber 2>"$dir/wireplumber.log" &
    sound_pids+=($!)
    manager_pid=$!
    pipewire-pulse 2>"$dir/pulse.log" &
    sound_pids+=($!)
  fi
  for _ in $(seq 100); do
    pactl list short sinks 2>/dev/null | grep -q heard && break
    sleep 0.05
  done
  pactl list short sinks 2>/dev/null | grep -q heard || {
    echo "the ${SERVER:-pulseaudio} sound server did not start"
    cat "$dir/server.log"
    return 1
  }
  # Without its session manager PipeWire links no stream, and SDL's own driver waits for good.
  if [ -n "${manager_pid:-}" ] && ! kill -0 "$manager_pid" 2>/dev/null; then
    echo "PipeWire's session manager ended"
    cat "$dir/wireplumber.log"
    return 1
  fi
  pactl set-default-sink heard 2>/dev/null || true  # PipeWire without a session manager's store: the one sink is the default
}

# start_recording OUT: the sink's monitor recorded into OUT.raw, its clock into OUT.clock.
start_recording() {
  python3 "$heard_tool" record heard.monitor "$1" &
  recorder_pid=$!
  sound_pids+=("$recorder_pid")
  sleep 0.5
}

# stop_recording: the recording ended and written.
stop_recording() {
  kill -TERM "$recorder_pid" 2>/dev/null
  wait "$recorder_pid" 2>/dev/null
}

# stop_sound_server: whatever start_sound_server and start_recording started ends.
stop_sound_server() {
  local p
  for p in "${sound_pids[@]}"; do kill "$p" 2>/dev/null; done
  for p in "${sound_pids[@]}"; do wait "$p" 2>/dev/null; done
  sound_pids=()
}
