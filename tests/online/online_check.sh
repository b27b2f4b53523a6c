#!/usr/bin/env bash
# The online game's checks: two headless sides of one match through the test relay on loopback, whose
# link between them delays and drops packets as a network would (this machine's kernel has no netem).
# Usage: online_check.sh CHECK GAME FOLDER, CHECK one of whole_match whole_match_relay lossy_100 lossy_200
# netns_lossy_100 netns_lossy_200 netns_soak (between network namespaces made by the check, as root: netns.sh)
# desync killed hostile hostile_relay host_wasd joiner_keys delay_rises builds_differ too_slow soak
# window_join window_host (the _relay ones through the game's own relay, tools/relay; window_join with the
# joiner in a window on an Xvfb of its own, window_host with the host's window showing its room code). Each
# side has a home of its own; the sides' traces and records must be
# the same, and the record must replay headless to the trace.
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=../support/missing_tool.sh
source "$here/../support/missing_tool.sh"
# shellcheck source=netns.sh
source "$here/netns.sh"
command -v python3 >/dev/null || missing_tool python3
# Debian's own where it is (a python3 found first on the PATH may be a wrapper that is slow to start).
py=python3
[ -x /usr/bin/python3 ] && py=/usr/bin/python3
check="$1"
game="$2"
root="$3"
rm -rf "$root"
mkdir -p "$root"
relay_pid=""
netns_base=""
pids=()
finish() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  [ -n "$relay_pid" ] && kill "$relay_pid" 2>/dev/null
  [ "$BASHPID" = "$$" ] && netns_drop
}
trap finish EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

# start_relay DIR ARGS...: the test relay, its port in DIR/port.
start_relay() {
  local dir="$1"
  shift
  "$py" "$here/../support/test_relay.py" --port-file "$dir/port" --quit-after 600 "$@" >"$dir/relay.log" 2>&1 &
  relay_pid=$!
  for _ in $(seq 100); do
    [ -s "$dir/port" ] && return 0
    sleep 0.05
  done
  fail "the test relay did not start"
}

# start_real_relay DIR: the game's own relay (tools/relay/relay.py) on a free port of loopback, its port in
# DIR/port; no link of its own, so the sides meet as on a quiet network.
start_real_relay() {
  local dir="$1"
  /usr/bin/python3 -c 'import websockets, aiortc, uvloop' 2>/dev/null || missing_tool "python3-websockets, python3-aiortc and python3-uvloop"
  /usr/bin/python3 "$here/../../tools/relay/relay.py" --host 127.0.0.1 --port 0 >"$dir/relay.log" 2>&1 &
  relay_pid=$!
  for _ in $(seq 200); do
    local port
    port=$(grep -o ' port [0-9]*' "$dir/relay.log" 2>/dev/null | awk '{print $2}')
    if [ -n "$port" ]; then
      echo "$port" >"$dir/port"
      return 0
    fi
    kill -0 "$relay_pid" 2>/dev/null || fail "the relay did not start: $(cat "$dir/relay.log")"
    sleep 0.05
  done
  fail "the relay did not start: $(cat "$dir/relay.log")"
}

# side DIR ROLE ARGS...: one side, in DIR with a home of its own, in the background.
side() {
  local dir="$1" role="$2"
  shift 2
  mkdir -p "$dir/home"
  local shown=(--headless --script script) display="" asan="${ASAN_OPTIONS:-}"
  # The joiner in a window on the check's X display, its keys live, when the check asks for one. In
  # sanitizer builds the window's system libraries (the session bus) keep blocks to the end, which the
  # leak check would blame on the game: it is off for the window's run only, as in the window checks.
  if [ -n "${WINDOW_JOIN:-}" ] && [ "$role" != host ]; then
    shown=()
    display="$x_display"
    asan="${asan:+$asan:}detect_leaks=0"
  fi
  # In the namespace checks each side runs in its own namespace and meets the relay across its link.
  local in_ns=() relay_at=127.0.0.1
  if [ -n "$netns_base" ]; then
    if [ "$role" = host ]; then
      in_ns=(nsenter --net="$(netns_path "$netns_base-a")")
      relay_at=10.29.1.1
    else
      in_ns=(nsenter --net="$(netns_path "$netns_base-b")")
      relay_at=10.29.2.1
    fi
  fi
  (cd "$dir" && HOME="$dir/home" XDG_DATA_HOME="$dir/home/data" XDG_CONFIG_HOME="$dir/home/config" \
    DISPLAY="$display" SDL_AUDIODRIVER=dummy ASAN_OPTIONS="$asan" \
    "${in_ns[@]}" "$game" --online $role --relay "$relay_at:$(cat "$pair/port")" "${shown[@]}" --trace trace --record record --online-figures figures "$@" >out 2>err
  echo $? >"$dir/rc") &
  pids+=($!)
}

# pair DIR RELAY_ARGS -- HOST_ARGS -- JOIN_ARGS: both sides of one match; waits for both to end.
pair() {
  pair="$1"
  shift
  local relay_args=() host_args=() join_args=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do relay_args+=("$1"); shift; done
  shift
  while [ $# -gt 0 ] && [ "$1" != -- ]; do host_args+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  join_args=("$@")
  mkdir -p "$pair/host" "$pair/join"
  "$py" "$here/../support/online_scripts.py" "$pair/host/script" "$pair/join/script" ${RANDOM_KEYS:+--random "$RANDOM_KEYS"} \
    ${HOST_WASD:+--host-wasd} ${JOINER_ARROWS:+--joiner-arrows} ${LONG_MATCH:+--long-match}
  if [ -n "${SESSION_QUIT_MS:-}" ]; then
    # A short session: both players leave at the same game millisecond, so both games end at one step.
    for s in host join; do
      awk -v q="$SESSION_QUIT_MS" '$1 < q' "$pair/$s/script" >"$pair/$s/script.short"
      echo "$SESSION_QUIT_MS quit" >>"$pair/$s/script.short"
      mv "$pair/$s/script.short" "$pair/$s/script"
    done
  fi
  if [ "${relay_args[0]:-}" = --real ]; then
    start_real_relay "$pair"
  elif [ "${relay_args[0]:-}" = --netns ]; then
    netns_relay "$pair" --delay-ms "$((NETNS_RTT_MS / 2))" "${relay_args[@]:1}"
    netns_link_ready "$pair"
  elif [ "${relay_args[0]:-}" = --netns-wired ]; then
    netns_real_relay "$pair"
    netns_link_ready "$pair"
  else
    start_relay "$pair" "${relay_args[@]}"
  fi
  side "$pair/host" host "${host_args[@]}"
  local code=""
  for _ in $(seq 200); do
    code=$(grep -o 'Room code: [0-9A-Za-z]*' "$pair/host/out" 2>/dev/null | awk '{print $3}')
    [ -n "$code" ] && break
    sleep 0.05
  done
  [ -n "$code" ] || fail "the host printed no room code: $(cat "$pair/host/err")"
  side "$pair/join" "join $code" "${join_args[@]}"
  local hostile_pid=""
  if [ -n "${HOSTILE_AT_RELAY:-}" ]; then
    python3 "$here/../support/test_relay.py" --port-file /dev/null --hostile-at "$(cat "$pair/port")" \
      --quit-after 300 --seed 7 >"$pair/hostile.log" 2>&1 &
    hostile_pid=$!
  fi
  if [ "${KILL_JOINER_AFTER_S:-}" != "" ]; then
    # The trace is written whole only at its end: the joiner is killed at a moment of the wall clock
    # when the match is on (it starts about 16 s in), not at a tick.
    sleep "$KILL_JOINER_AFTER_S"
    pkill -KILL -P "${pids[-1]}" || fail "no joiner to kill"
    killed_at=$(date +%s)
    echo "the joiner killed ${KILL_JOINER_AFTER_S} s after it joined"
  fi
  for _ in $(seq 4000); do
    [ -f "$pair/host/rc" ] && [ -f "$pair/join/rc" ] && break
    sleep 0.1
  done
  if [ -n "$hostile_pid" ]; then
    kill -TERM "$hostile_pid" 2>/dev/null
    wait "$hostile_pid" || fail "the relay failed its neighbour: $(cat "$pair/hostile.log")"
  fi
  if [ "${relay_args[0]:-}" = --real ]; then
    python3 -c 'import sys, urllib.request; print(urllib.request.urlopen(sys.argv[1], timeout=5).read().decode())' \
      "http://127.0.0.1:$(cat "$pair/port")/" >"$pair/relay.page" 2>&1 || fail "the relay's page: $(cat "$pair/relay.page")"
  fi
  kill "$relay_pid" 2>/dev/null
  relay_pid=""
  case "${relay_args[0]:-}" in --netns | --netns-wired) netns_link_after "$pair" ;; esac
  [ -f "$pair/host/rc" ] && [ -f "$pair/join/rc" ] || fail "the sides did not end"
  echo "host: exit $(cat "$pair/host/rc"), $(tr '\n' ' ' <"$pair/host/figures" 2>/dev/null)"
  echo "join: exit $(cat "$pair/join/rc"), $(tr '\n' ' ' <"$pair/join/figures" 2>/dev/null)"
}

# start_x DIR: a virtual X display of the check's own (Xvfb), in x_display.
start_x() {
  command -v Xvfb >/dev/null || missing_tool Xvfb
  : >"$1/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$1/display" 2>/dev/null &
  pids+=($!)
  for _ in $(seq 100); do [ -s "$1/display" ] && break; sleep 0.05; done
  [ -s "$1/display" ] || fail "the virtual X server did not start"
  x_display=":$(tr -d '\n' <"$1/display")"
}

figure() { grep "^$2=" "$1/figures" | cut -d= -f2; }

# docs_quote FILE WHAT: the manual page quotes the line the game printed in FILE as the game printed it
# (tests/online/docs_quote.py; the message is read from the game, written only in its code).
manual="$here/../../dist/rimblaze.6"
docs_quote() {
  "$py" "$here/docs_quote.py" "$manual" "$1" "$2" || fail "the manual and the game differ"
}

# stalls_within DIR lossy_100|lossy_200: at 100 ms no stall at all with the delay the sides chose; at 200 ms
# the stalls under 1 % of the session.
stalls_within() {
  local d="$1" s stalled session
  for s in host join; do
    stalled=$(figure "$d/$s" stalled_us)
    session=$(figure "$d/$s" session_us)
    if [ "$2" = lossy_100 ]; then
      [ "$stalled" = 0 ] || fail "the $s stalled ${stalled} us with D $(figure "$d/$s" delay_ms) ms"
    else
      [ $((stalled * 100)) -lt "$session" ] || fail "the $s stalled ${stalled} us of ${session} us, 1 % or more"
    fi
  done
  echo "stalls: host $(figure "$d/host" stalled_us) us in $(figure "$d/host" stalls), join $(figure "$d/join" stalled_us) us in $(figure "$d/join" stalls), of $(figure "$d/host" session_us) us; D $(figure "$d/host" delay_ms) ms, the round trip measured by the host $(figure "$d/host" round_trip_ms) ms"
}

# same_game DIR [short]: both ended well, the same trace and record, a whole match (or with short, a
# session the players left at one moment), and the record replays to it.
same_game() {
  local d="$1" whole=1
  [ "${2:-}" = short ] && whole=0
  for s in host join; do
    [ "$(cat "$d/$s/rc")" = 0 ] || fail "the $s ended with $(cat "$d/$s/rc"): $(cat "$d/$s/err")"
  done
  cmp -s "$d/host/trace" "$d/join/trace" || fail "the two sides' traces differ: $(diff "$d/host/trace" "$d/join/trace" | head -5)"
  cmp -s "$d/host/record" "$d/join/record" || fail "the two sides' records differ"
  grep -q '^match .* players=2 .* online=1$' "$d/host/trace" || fail "the match line does not say online"
  [ "$whole" = 0 ] || grep -q '^end score=' "$d/host/trace" || fail "no whole match was played"
  grep -q '^tick' "$d/host/trace" || fail "no match was played"
  local seed
  seed=$(head -1 "$d/host/record" | grep -o 'seed [0-9]*' | awk '{print $2}')
  (cd "$d" && HOME="$d/home" XDG_DATA_HOME="$d/replay-data" "$game" --headless --players 2 --seed "$seed" \
    --script host/record --trace replay.trace >replay.out 2>&1) || fail "the record did not replay: $(cat "$d/replay.out")"
  cmp -s "$d/replay.trace" "$d/host/trace" || fail "the record replays to another trace: $(diff "$d/replay.trace" "$d/host/trace" | head -5)"
  echo "the same trace on both sides and in the replay ($(grep -c '^tick' "$d/host/trace") ticks, $(grep '^end' "$d/host/trace" || echo "left at $SESSION_QUIT_MS ms"))"
}

case "$check" in
  whole_match)
    pair "$root" -- --
    same_game "$root"
    ;;
  lossy_100 | lossy_200)
    oneway=50
    [ "$check" = lossy_200 ] && oneway=100
    pair "$root" --delay-ms "$oneway" --loss 0.05 --seed 5 -- --
    same_game "$root"
    stalls_within "$root" "$check"
    ;;
  netns_lossy_100 | netns_lossy_200)
    # The same links between network namespaces, through the game's own relay: the loss the kernel's
    # (nftables), the delay vde's wirefilter's, both measured before the game and the loss again during it.
    netns_need
    NETNS_RTT_MS=100
    [ "$check" = netns_lossy_200 ] && NETNS_RTT_MS=200
    NETNS_LOSS_PERMILLE=50
    netns_base="rbz$$"
    # The delay is vde's wirefilter on each side's wire to the middle, where the game's own relay runs;
    # the probes at a rate the relay takes from one side.
    netns_make_wired "$netns_base" "$((NETNS_RTT_MS / 4))"
    NETNS_PROBE_RATE=300 pair "$root" --netns-wired -- --
    same_game "$root"
    stalls_within "$root" "${check#netns_}"
    ;;
  desync)
    # The joiner never plays the host's third key (the first Enter on the options): the games go apart.
    pair "$root" -- -- --online-drop-key 2
    for s in host join; do
      [ "$(cat "$root/$s/rc")" = 6 ] || fail "the $s ended with $(cat "$root/$s/rc"), not 6: $(cat "$root/$s/err")"
      line=$(grep 'went apart' "$root/$s/err") || fail "the $s did not say the games went apart: $(cat "$root/$s/err")"
      [ "$(grep -c . "$root/$s/err")" = 1 ] || fail "the $s said more than one line: $(cat "$root/$s/err")"
      apart=$(echo "$line" | sed 's/.*game ms \([0-9]*\) (found at \([0-9]*\)).*/\1/')
      found=$(echo "$line" | sed 's/.*game ms \([0-9]*\) (found at \([0-9]*\)).*/\2/')
      [ $((found - apart)) -le 100 ] || fail "the $s found it $((found - apart)) game ms late"
      grep -q quit "$root/$s/record" || fail "the $s's record was not closed"
      echo "$s: $line"
    done
    ;;
  killed)
    start=$(date +%s)
    KILL_JOINER_AFTER_S=20 pair "$root" -- --
    [ "$(cat "$root/host/rc")" = 0 ] || fail "the host ended with $(cat "$root/host/rc")"
    grep -q 'the other player left the game' "$root/host/err" || fail "the host did not say the friend left"
    tail -1 "$root/host/record" | grep -q ' quit$' || fail "the host's record does not end as for a closed window"
    took=$(($(date -r "$root/host/rc" +%s) - ${killed_at:-$start}))
    limit_s=15
    [ "$took" -le "$limit_s" ] || fail "the host took $took s to end after its friend was killed"
    echo "the host ended ${took} s after the joiner was killed, saying: $(cat "$root/host/err")"
    docs_quote "$root/host/err" "the friend leaves"
    grep -q "ends within $limit_s seconds" "$manual" || fail "the manual does not say the game ends within $limit_s seconds"
    ;;
  hostile)
    pair "$root" --hostile --seed 3 -- --
    same_game "$root"
    for s in host join; do
      [ "$(figure "$root/$s" refused)" -gt 0 ] || fail "no hostile packet reached the $s"
    done
    echo "refused: host $(figure "$root/host" refused), join $(figure "$root/join" refused)"
    ;;
  whole_match_relay)
    # The same whole match through the game's own relay.
    pair "$root" --real -- --
    same_game "$root"
    grep -q 'id="pairs-made">1<' "$root/relay.page" || fail "the relay did not pair the sides once: $(cat "$root/relay.page")"
    echo "the relay: $(grep -o 'id="[a-z-]*">[0-9]*' "$root/relay.page" | sed 's/id="//; s/">/ /' | tr '\n' ' ')"
    ;;
  hostile_relay)
    # Hostile frames at the game's own relay from another address all match long (short, long, unknown,
    # before pairing, guessed codes, a room of its own flooded): the match is the same on both sides and
    # the relay still pairs a new room at the end.
    HOSTILE_AT_RELAY=1 pair "$root" --real -- --
    same_game "$root"
    grep -q '^served ' "$root/hostile.log" || fail "the relay stopped serving: $(cat "$root/hostile.log")"
    cat "$root/hostile.log"
    # The flooded room is closed and its flooder shut out (no room made anew): none is left waiting.
    grep -q 'id="rooms-waiting">0<' "$root/relay.page" || fail "a room was left waiting: $(cat "$root/relay.page")"
    grep -q 'id="sides-shut">[1-9]' "$root/relay.page" || fail "the flooder was not shut out: $(cat "$root/relay.page")"
    ;;
  host_wasd)
    # The host's W A S D and left Shift are the other player's keys: a match with them pressed all along is
    # the same match, key for key, as the one without.
    # One fixed delay for both matches: a delay measured otherwise in one would play the keys at other times.
    (pair "$root/plain" -- --seed 4242 --online-delay 30 -- >"$root/plain.log" 2>&1 && same_game "$root/plain" >>"$root/plain.log" 2>&1) &
    (HOST_WASD=1 pair "$root/wasd" -- --seed 4242 --online-delay 30 -- >"$root/wasd.log" 2>&1 && same_game "$root/wasd" >>"$root/wasd.log" 2>&1) &
    wait
    for run in plain wasd; do
      grep -q FAIL "$root/$run.log" && fail "the $run match: $(grep FAIL "$root/$run.log")"
    done
    [ "$(grep -c 'press W' "$root/wasd/host/script")" -gt 10 ] || fail "the host's script presses no W"
    cmp -s "$root/plain/host/trace" "$root/wasd/host/trace" || fail "the host's W A S D moved the other player: $(diff "$root/plain/host/trace" "$root/wasd/host/trace" | head -5)"
    cmp -s "$root/plain/host/record" "$root/wasd/host/record" || fail "the host's W A S D went into the record"
    echo "the same match with and without the host's W A S D ($(grep -c '^tick' "$root/plain/host/trace") ticks, $(grep '^end' "$root/plain/host/trace"))"
    ;;
  joiner_keys)
    # The joiner playing with the first player's keys on his keyboard (the arrows, Enter, the keypad's
    # Enter, either Ctrl) plays the second player as with W A S D and the left Shift: the same match, key
    # for key, and the host's player never moves or shoots for them. Outside the match his keys are as they
    # are: his Enter still ends the name he types.
    (RANDOM_KEYS=7 pair "$root/own" -- --seed 4343 --online-delay 30 -- >"$root/own.log" 2>&1 && same_game "$root/own" >>"$root/own.log" 2>&1) &
    (RANDOM_KEYS=7 JOINER_ARROWS=1 pair "$root/arrows" -- --seed 4343 --online-delay 30 -- >"$root/arrows.log" 2>&1 && same_game "$root/arrows" >>"$root/arrows.log" 2>&1) &
    wait
    for run in own arrows; do
      grep -q FAIL "$root/$run.log" && fail "the $run match: $(grep FAIL "$root/$run.log")"
    done
    for key in Enter PadEnter RightCtrl Up; do
      grep -q "tap $key\|press $key" "$root/arrows/join/script" || fail "the joiner's script presses no $key"
    done
    grep -q '^match .* name=JORDAN .* name2=BIRD' "$root/own/host/trace" || fail "the names are not as typed: $(grep -m1 '^match' "$root/own/host/trace")"
    cmp -s "$root/own/host/trace" "$root/arrows/host/trace" || fail "the joiner's first-player keys played otherwise: $(diff "$root/own/host/trace" "$root/arrows/host/trace" | head -5)"
    echo "the same match with the joiner's own keys and with the first player's ($(grep -c '^tick' "$root/own/host/trace") ticks, $(grep '^end' "$root/own/host/trace"))"
    ;;
  delay_rises)
    # The link's delay each way goes from 5 to 60 ms in the match: D rises between two points, on both
    # sides at the same game moment, and the traces stay the same.
    LONG_MATCH=1 pair "$root" --delay-ms 5 --delay-later 24:60 --seed 9 -- --
    same_game "$root"
    start=$(figure "$root/host" start_delay_ms)
    changes=$(figure "$root/host" delay_changes)
    [ -n "$changes" ] || fail "D never changed from $start ms"
    [ "$changes" = "$(figure "$root/join" delay_changes)" ] || fail "the sides changed D apart: host $changes, join $(figure "$root/join" delay_changes)"
    last=${changes##*:}
    [ "$last" -ge $((start + 40)) ] || fail "D rose only from $start to $last ms ($changes)"
    first_ms=${changes%%:*}
    [ "$first_ms" -ge 20000 ] || fail "D changed at game ms $first_ms, before the link did ($changes)"
    grep -q "^shot .*" "$root/host/trace" || fail "no point was played"
    echo "D from $start ms: $changes (game ms:D), the same on both sides"
    ;;
  window_join)
    # The joiner in a real window, its keys pressed live in it as its script would (the name, then a shot
    # now and then), against a headless host: the same trace and record on both, and the window's record
    # replays headless to the same trace.
    command -v xdotool >/dev/null || missing_tool xdotool
    command -v import >/dev/null || missing_tool "ImageMagick's import"
    start_x "$root"
    (
      win=$(DISPLAY="$x_display" timeout 60 xdotool search --sync --name '^RimBlaze' | head -1)
      [ -n "$win" ] || exit 1
      # An unfocused window holds the game: it is focused until it has the focus.
      for _ in $(seq 100); do
        DISPLAY="$x_display" xdotool windowfocus --sync "$win" 2>/dev/null
        [ "$(DISPLAY="$x_display" xdotool getwindowfocus 2>/dev/null)" = "$win" ] && break
        sleep 0.1
      done
      echo "focused: $(DISPLAY="$x_display" xdotool getwindowfocus)"
      # The window opens as the game clock starts; the host's player types his name until about 10.1 s.
      # Meanwhile the joiner's window says whose figure is his, over the title's top.
      from=$(date +%s%N)
      sleep 4
      DISPLAY="$x_display" import -window "$win" "$root/join_title.png"
      sleep "$(awk -v from="$from" -v now="$(date +%s%N)" 'BEGIN { s = 10.3 - (now - from) / 1e9; print (s > 0 ? s : 0) }')"
      DISPLAY="$x_display" xdotool type --delay 120 bird
      sleep 0.4
      DISPLAY="$x_display" xdotool key Return
      # A shot every two seconds, as the script's, until the game ends (the player who holds the ball
      # must shoot for the match to go on).
      for _ in $(seq 150); do
        sleep 2
        [ -f "$root/join/rc" ] && break
        DISPLAY="$x_display" xdotool key Shift_L
      done
    ) >"$root/keys.log" 2>&1 &
    pids+=($!)
    WINDOW_JOIN=1 pair "$root" -- --seed 4242 --
    same_game "$root"
    grep -q '^match .* name2=BIRD' "$root/join/trace" || fail "the name typed in the window is not the second player's: $(grep -m1 '^match' "$root/join/trace")"
    w=$(identify -format '%w' "$root/join_title.png")
    lit=$(convert "$root/join_title.png" -crop "${w}x$((w / 16))+0+0" +repage -fill black +opaque '#FFFF55' -fill white \
      -opaque '#FFFF55' -format '%[fx:int(mean*w*h+0.5)]' info:)
    [ "$lit" -gt 300 ] || fail "the joiner's window does not say his place over the title ($lit yellow pixels at its top)"
    echo "the window's record: $(grep -c ' press ' "$root/join/record") presses"
    ;;
  window_host)
    # The host in a real window shows its room code over the picture while it waits for the friend (the
    # game's yellow on its blue, at the top), then plays in that same window once the friend is there.
    command -v xdotool >/dev/null || missing_tool xdotool
    command -v import >/dev/null || missing_tool "ImageMagick's import"
    start_x "$root"
    start_relay "$root"
    pair="$root"
    mkdir -p "$root/host/home" "$root/join/home"
    (cd "$root/host" && HOME="$root/host/home" XDG_DATA_HOME="$root/host/home/data" XDG_CONFIG_HOME="$root/host/home/config" \
      DISPLAY="$x_display" SDL_AUDIODRIVER=dummy ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
      "$game" --online host --relay "127.0.0.1:$(cat "$root/port")" --record record >out 2>err
    echo $? >"$root/host/rc") &
    pids+=($!)
    win=$(DISPLAY="$x_display" timeout 30 xdotool search --sync --name '^RimBlaze' | head -1)
    [ -n "$win" ] || fail "no window: $(cat "$root/host/err")"
    code=""
    for _ in $(seq 100); do
      code=$(grep -o 'Room code: [0-9A-Za-z]*' "$root/host/out" 2>/dev/null | awk '{print $3}')
      [ -n "$code" ] && break
      sleep 0.05
    done
    [ -n "$code" ] || fail "the host printed no room code: $(cat "$root/host/err")"
    sleep 1.5  # longer than a port line stays by itself: the code stays while the friend is awaited
    DISPLAY="$x_display" import -window "$win" "$root/waiting.png" || fail "no picture of the window"
    # yellow PNG CROP: how many pixels of the game's yellow (FFFF55) it holds there
    yellow() { convert "$1" -crop "$2" +repage -fill black +opaque '#FFFF55' -fill white -opaque '#FFFF55' \
      -format '%[fx:int(mean*w*h+0.5)]' info:; }
    w=$(identify -format '%w' "$root/waiting.png")
    top=$(yellow "$root/waiting.png" "${w}x$((w / 8))+0+0")
    below=$(yellow "$root/waiting.png" "${w}x$((w / 2))+0+$((w / 4))")
    echo "waiting: $top yellow pixels at the top, $below below"
    [ "$top" -gt 300 ] || fail "the window shows no room code at the top ($top yellow pixels)"
    [ "$below" = 0 ] || fail "the window shows more than the code ($below yellow pixels below the top)"
    # The friend comes, and leaves at once: the game ran in the same window and ends as for a closed one.
    printf '3000 quit\n' >"$root/join/script"
    (cd "$root/join" && HOME="$root/join/home" "$game" --online join "$code" --relay "127.0.0.1:$(cat "$root/port")" \
      --headless --script script >out 2>err
    echo $? >"$root/join/rc") &
    pids+=($!)
    for _ in $(seq 400); do
      [ -f "$root/host/rc" ] && break
      sleep 0.1
    done
    [ -f "$root/host/rc" ] || fail "the host did not end after the friend left"
    [ "$(cat "$root/host/rc")" = 0 ] || fail "the host ended with $(cat "$root/host/rc"): $(cat "$root/host/err")"
    grep -q 'the other player left the game' "$root/host/err" || fail "the host did not say the friend left: $(cat "$root/host/err")"
    grep -q '^# online: ' "$root/host/record" || fail "the window's record is not online: $(head -3 "$root/host/record")"
    grep -qi 'room' "$root/host/record" && fail "the record holds the code's line"
    echo "the window showed the code, then played: $(head -2 "$root/host/record" | tail -1)"
    ;;
  builds_differ)
    pair "$root" -- -- --online-build-id RimBlaze-0.0-other
    for s in host join; do
      [ "$(cat "$root/$s/rc")" = 1 ] || fail "the $s ended with $(cat "$root/$s/rc"), not 1"
      grep -q 'another build' "$root/$s/err" || fail "the $s did not say the builds differ: $(cat "$root/$s/err")"
      [ ! -s "$root/$s/trace" ] || fail "the $s played"
      docs_quote "$root/$s/err" "the builds differ ($s)"
    done
    echo "both refused: $(cat "$root/host/err")"
    ;;
  too_slow)
    # A round trip of 500 ms: both sides say so before the first key, and neither plays.
    pair "$root" --delay-ms 250 -- --
    for s in host join; do
      [ "$(cat "$root/$s/rc")" = 1 ] || fail "the $s ended with $(cat "$root/$s/rc"), not 1"
      grep -q 'too slow to play online' "$root/$s/err" || fail "the $s did not say the network is too slow: $(cat "$root/$s/err")"
      [ ! -s "$root/$s/trace" ] || fail "the $s played"
      docs_quote "$root/$s/err" "the network is too slow ($s)"
    done
    echo "both refused: $(cat "$root/host/err")"
    ;;
  soak)
    # Several seeds of random keys over links of 50 to 200 ms round trip and 0 to 5 % loss, two at a time.
    seeds="${ONLINE_SOAK_SEEDS:-4}"
    for n in $(seq "$seeds"); do
      (
        oneway=$((25 + (n * 37) % 76))
        loss=$(python3 -c "print(($n * 13 % 6) / 100)")
        RANDOM_KEYS=$n pair "$root/$n" --delay-ms "$oneway" --jitter-ms 3 --loss "$loss" --seed "$n" -- -- >"$root/$n.log" 2>&1
        same_game "$root/$n" >>"$root/$n.log" 2>&1 || exit 1
        echo "seed $n, $((oneway * 2)) ms, loss $loss: $(tail -1 "$root/$n.log")" >>"$root/$n.log"
      ) &
      if [ $((n % 2)) = 0 ]; then wait; fi
    done
    wait
    bad=0
    for n in $(seq "$seeds"); do
      tail -1 "$root/$n.log"
      grep -q FAIL "$root/$n.log" && bad=1
    done
    [ "$bad" = 0 ] || fail "a pair of the soak went apart (see $root)"
    ;;
  netns_soak)
    # 50 seeds of random keys, each pair over a link of its own between network namespaces (50 to 200 ms
    # round trip, 0 to 5 % lost each way, each measured), in short sessions that both players leave at 24 s
    # of game time (the match is on from about 16 s), ONLINE_SOAK_PARALLEL pairs at a time (default 25:
    # about 66 s on two cores, taskset -c 0,1).
    netns_need
    netns_base="rbz$$"
    netns_make "$netns_base"
    seeds="${ONLINE_SOAK_SEEDS:-50}"
    started=$(date +%s)
    for n in $(seq "$seeds"); do
      while [ "$(jobs -rp | wc -l)" -ge "${ONLINE_SOAK_PARALLEL:-25}" ]; do wait -n; done
      (
        trap finish EXIT
        pids=()
        SESSION_QUIT_MS=24000
        NETNS_RTT_MS=$((50 + (n * 37) % 151)) NETNS_LOSS_PERMILLE=$(((n * 13) % 6 * 10)) NETNS_PROBES=200 \
          NETNS_PROBE_RATE=200 RANDOM_KEYS=$n pair "$root/$n" --netns --jitter-ms 3 --seed "$n" \
          -- -- >"$root/$n.log" 2>&1
        same_game "$root/$n" short >>"$root/$n.log" 2>&1 || exit 1
        echo "seed $n: $(head -1 "$root/$n/link"); $(tail -1 "$root/$n.log")" >>"$root/$n.log"
      ) &
    done
    wait
    bad=0
    for n in $(seq "$seeds"); do
      tail -1 "$root/$n.log"
      grep -q FAIL "$root/$n.log" && bad=1
    done
    [ "$bad" = 0 ] || fail "a pair of the soak failed: $(grep -h FAIL "$root"/*.log | head -5)"
    echo "$seeds pairs in $(($(date +%s) - started)) s"
    ;;
  *)
    fail "no such check: $check"
    ;;
esac
echo "ok: $check"
