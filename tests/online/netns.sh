# Sourced by online_check.sh: the network of the namespace checks. Three network namespaces made by the
# check (root only): NAME-a where the host's game runs, NAME-b where the joiner's runs, NAME-m where the
# relay runs. Loss is the kernel's: nftables in the middle drops a share of the data frames each side
# sends to the relay, so each way of the link loses its share. This kernel has no netem, so the delay is
# in user space: vde's wirefilter on each side's wire to the middle (netns_make_wired: tap devices), or
# the test relay's own in the middle (netns_make: veth pairs, a relay and its delay per pair).
#   the host's side 10.29.1.2 --wire-- 10.29.1.1 relay 10.29.2.1 --wire-- 10.29.2.2 the joiner's side
# shellcheck shell=bash
# root, here, py, netns_base, relay_pid, pids and fail are those of online_check.sh, which sources this.
# shellcheck disable=SC2154,SC2034

netns_names=()

# netns_need: root, ip and nft, and a kernel that makes namespaces and runs the nftables rules; else the
# check skips (77) saying why, or fails naming the tool under CI=true.
netns_need() {
  if [ "$(id -u)" != 0 ]; then
    echo "skipped: the network namespaces of this check are made as root (ip netns, nftables); run as $(id -un)"
    exit 77
  fi
  command -v ip >/dev/null || missing_tool "ip (iproute2)"
  command -v nft >/dev/null || missing_tool "nft (nftables)"
  local probe="rbz-probe-$$"
  if ! ip netns add "$probe" 2>"$root/netns.err"; then
    [ "${CI:-}" = true ] && fail "cannot make a network namespace: $(cat "$root/netns.err")"
    echo "skipped: cannot make a network namespace here: $(cat "$root/netns.err")"
    exit 77
  fi
  local ok=0
  ip netns exec "$probe" nft add table inet rbz 2>>"$root/netns.err" &&
    ip netns exec "$probe" nft add chain inet rbz out '{ type filter hook output priority 0; }' 2>>"$root/netns.err" &&
    ip netns exec "$probe" nft add rule inet rbz out udp dport 9 '@th,64,8' 0x44 numgen random mod 1000 '<' 50 drop \
      2>>"$root/netns.err" && ok=1
  ip netns del "$probe"
  if [ "$ok" = 0 ]; then
    [ "${CI:-}" = true ] && fail "nftables does not work in this kernel: $(cat "$root/netns.err")"
    echo "skipped: nftables does not work in this kernel: $(cat "$root/netns.err")"
    exit 77
  fi
}

# netns_make NAME: the three namespaces and their links; netns_drop removes them (the check's trap).
netns_make() {
  local n="$1"
  netns_names+=("$n-a" "$n-b" "$n-m")
  for ns in "$n-a" "$n-b" "$n-m"; do
    ip netns add "$ns" || fail "cannot make the namespace $ns"
    ip -n "$ns" link set lo up
  done
  local side
  for side in a b; do
    local net=1
    [ "$side" = b ] && net=2
    ip link add eth0 netns "$n-$side" type veth peer name "to$side" netns "$n-m" || fail "no veth pair to $n-$side"
    ip -n "$n-$side" addr add "10.29.$net.2/24" dev eth0
    ip -n "$n-m" addr add "10.29.$net.1/24" dev "to$side"
    ip -n "$n-$side" link set eth0 up
    ip -n "$n-m" link set "to$side" up
    ip -n "$n-$side" route add default via "10.29.$net.1"
  done
  ip netns exec "$n-m" nft add table inet rbz
  ip netns exec "$n-m" nft add chain inet rbz in '{ type filter hook input priority 0; policy accept; }'
}

netns_drop() {
  local p
  for p in "${netns_wires[@]}"; do
    pkill -P "$p" 2>/dev/null
    kill "$p" 2>/dev/null
  done
  netns_wires=()
  for ns in "${netns_names[@]}"; do ip netns del "$ns" 2>/dev/null; done
  netns_names=()
}

# netns_make_wired NAME ONE_WAY_MS: the same namespaces, but each side's link to the middle a pair of tap
# devices joined through vde's wirefilter, which delays every frame ONE_WAY_MS each way (so a round trip
# from side to side crosses it four times); dpipe joins the plugs, each plug in its own namespace.
netns_wires=()
netns_make_wired() {
  local n="$1" d="$2"
  command -v wirefilter >/dev/null || missing_tool "wirefilter (vde-wirefilter)"
  command -v dpipe >/dev/null && command -v vde_plug >/dev/null || missing_tool "dpipe and vde_plug (vdeplug)"
  if [ ! -c /dev/net/tun ]; then
    [ "${CI:-}" = true ] && fail "no /dev/net/tun for the tap devices of the wires"
    echo "skipped: no /dev/net/tun here for the tap devices of the wires"
    exit 77
  fi
  netns_names+=("$n-a" "$n-b" "$n-m")
  for ns in "$n-a" "$n-b" "$n-m"; do
    ip netns add "$ns" || fail "cannot make the namespace $ns"
    ip -n "$ns" link set lo up
  done
  local side net
  for side in a b; do
    net=1
    [ "$side" = b ] && net=2
    ip -n "$n-$side" tuntap add eth0 mode tap || fail "no tap device in $n-$side"
    ip -n "$n-m" tuntap add "to$side" mode tap || fail "no tap device in $n-m"
    dpipe ip netns exec "$n-$side" vde_plug tap://eth0 = wirefilter --delay "$d" = \
      ip netns exec "$n-m" vde_plug "tap://to$side" </dev/null >"$root/wire-$side.log" 2>&1 &
    netns_wires+=($!)
    ip -n "$n-$side" addr add "10.29.$net.2/24" dev eth0
    ip -n "$n-m" addr add "10.29.$net.1/24" dev "to$side"
    ip -n "$n-$side" link set eth0 up
    ip -n "$n-m" link set "to$side" up
    ip -n "$n-$side" route add default via "10.29.$net.1"
  done
  ip netns exec "$n-m" nft add table inet rbz
  ip netns exec "$n-m" nft add chain inet rbz in '{ type filter hook input priority 0; policy accept; }'
  for side in a b; do
    for _ in $(seq 100); do
      ip -n "$n-$side" link show eth0 | grep -q LOWER_UP && break
      sleep 0.05
    done
    ip -n "$n-$side" link show eth0 | grep -q LOWER_UP || fail "the wire to $n-$side is not up: $(cat "$root/wire-$side.log")"
  done
}

# netns_real_relay DIR: the game's own relay (tools/relay/relay.py, no data channels) in the middle
# namespace on every address there, its port in DIR/port, its pid in relay_pid.
netns_real_relay() {
  local dir="$1" port
  /usr/bin/python3 -c 'import websockets, uvloop' 2>/dev/null || missing_tool "python3-websockets and python3-uvloop"
  ip netns exec "$netns_base-m" /usr/bin/python3 "$here/../../tools/relay/relay.py" --host 0.0.0.0 --port 0 \
    --no-webrtc >"$dir/relay.log" 2>&1 &
  relay_pid=$!
  for _ in $(seq 200); do
    port=$(grep -o ' port [0-9]*' "$dir/relay.log" 2>/dev/null | awk '{print $2}')
    if [ -n "$port" ]; then
      echo "$port" >"$dir/port"
      return 0
    fi
    kill -0 "$relay_pid" 2>/dev/null || fail "the relay did not start: $(cat "$dir/relay.log")"
    sleep 0.05
  done
  fail "the relay did not start in $netns_base-m: $(cat "$dir/relay.log")"
}

# netns_loss SIDE PORT PERMILLE: that share of the data frames ('D', the first byte of the datagram) that
# SIDE (a or b) sends to the relay's PORT is dropped as it comes into the middle namespace (silently, as a
# network loses them; a drop in the sender's own namespace would fail its send); two counters, sent_SIDE_PORT
# and lost_SIDE_PORT, count them.
netns_loss() {
  local side="$1" port="$2" permille="$3"
  flock "$root/nft.lock" ip netns exec "$netns_base-m" nft -f - <<EOF || fail "the loss rule for side $side"
add counter inet rbz sent_${side}_$port
add counter inet rbz lost_${side}_$port
add rule inet rbz in iifname "to$side" udp dport $port @th,64,8 0x44 counter name sent_${side}_$port
add rule inet rbz in iifname "to$side" udp dport $port @th,64,8 0x44 numgen random mod 1000 < $permille counter name lost_${side}_$port drop
EOF
}

# netns_count NAME: the packets the counter NAME has counted in the middle namespace.
netns_count() {
  ip netns exec "$netns_base-m" nft list counter inet rbz "$1" | awk '/packets/ {print $2}'
}

# netns_relay DIR ARGS...: a test relay in the middle namespace (netns_base-m), listening on every address
# there, its port in DIR/port, its pid in relay_pid.
netns_relay() {
  local dir="$1"
  shift
  ip netns exec "$netns_base-m" "$py" "$here/../support/test_relay.py" --host 0.0.0.0 --port-file "$dir/port" \
    --quit-after 600 "$@" >"$dir/relay.log" 2>&1 &
  relay_pid=$!
  for _ in $(seq 100); do
    [ -s "$dir/port" ] && return 0
    sleep 0.05
  done
  fail "the test relay did not start in $netns_base-m: $(cat "$dir/relay.log")"
}

# netns_probe DIR PORT COUNT RATE: the link measured through the relay at PORT, from the host's namespace
# to the joiner's and back; sets probe_sent, probe_got, probe_echoed, probe_p50, probe_p99.
netns_probe() {
  local dir="$1" port="$2"
  mkdir -p "$dir/probe"
  ip netns exec "$netns_base-b" "$py" "$here/link_probe.py" join "10.29.2.1:$port" "$dir/probe/code" \
    >"$dir/probe/join.out" 2>&1 &
  local joiner=$!
  ip netns exec "$netns_base-a" "$py" "$here/link_probe.py" make "10.29.1.1:$port" "$dir/probe/code" \
    --count "$3" --rate "$4" >"$dir/probe/make.out" 2>&1 || fail "the probe: $(cat "$dir/probe/make.out")"
  wait "$joiner" || fail "the probe's joiner: $(cat "$dir/probe/join.out")"
  local line
  line="$(cat "$dir/probe/make.out") $(cat "$dir/probe/join.out")"
  probe_sent=$(echo "$line" | grep -o 'sent=[0-9]*' | cut -d= -f2)
  probe_echoed=$(echo "$line" | grep -o 'echoed=[0-9]*' | cut -d= -f2)
  probe_got=$(echo "$line" | grep -o 'got=[0-9]*' | cut -d= -f2)
  probe_p50=$(echo "$line" | grep -o 'rtt_p50_ms=[0-9.]*' | cut -d= -f2)
  probe_p99=$(echo "$line" | grep -o 'rtt_p99_ms=[0-9.]*' | cut -d= -f2)
}

# near WHAT MEASURED CLAIMED SLACK: fails unless |MEASURED - CLAIMED| <= SLACK (numbers with decimals).
near() {
  awk -v m="$2" -v c="$3" -v s="$4" 'BEGIN { d = m - c; exit !(d <= s && -d <= s) }' ||
    fail "$1 is $2, not $3 (give or take $4)"
}

# permille_of A B: 1000 * A / B, one decimal (0 when B is 0).
permille_of() {
  awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f\n", b ? 1000 * a / b : 0 }'
}

# loss_slack PERMILLE N: how far a share of PERMILLE measured over N packets may be off: five standard
# deviations and 3 per mille.
loss_slack() {
  awk -v p="$1" -v n="$2" 'BEGIN { p /= 1000; if (n < 1) n = 1; printf "%.1f\n", 5000 * sqrt(p * (1 - p) / n) + 3 }'
}

# netns_link_ready DIR: the link of the relay at DIR/port made as claimed (NETNS_LOSS_PERMILLE of the data
# frames lost each way; the relay started with half of NETNS_RTT_MS each way) and measured before the game
# by NETNS_PROBES probes (default 2000, NETNS_PROBE_RATE a second): fails if it is not what it claims.
netns_link_ready() {
  local dir="$1" port
  port=$(cat "$dir/port")
  netns_loss a "$port" "$NETNS_LOSS_PERMILLE"
  netns_loss b "$port" "$NETNS_LOSS_PERMILLE"
  netns_probe "$dir" "$port" "${NETNS_PROBES:-2000}" "${NETNS_PROBE_RATE:-400}"
  local ab ba
  ab=$(permille_of $((probe_sent - probe_got)) "$probe_sent")
  ba=$(permille_of $((probe_got - probe_echoed)) "$probe_got")
  near "the probe's loss from the host to the joiner (per mille)" "$ab" "$NETNS_LOSS_PERMILLE" \
    "$(loss_slack "$NETNS_LOSS_PERMILLE" "$probe_sent")"
  near "the probe's loss from the joiner to the host (per mille)" "$ba" "$NETNS_LOSS_PERMILLE" \
    "$(loss_slack "$NETNS_LOSS_PERMILLE" "$probe_got")"
  # The relay's own time and the probes' is a millisecond or two; 10 ms more is a link not as claimed.
  near "the probe's round trip at p50 (ms)" "$probe_p50" "$((NETNS_RTT_MS + 5))" 5
  echo "link measured: round trip p50 ${probe_p50} ms, p99 ${probe_p99} ms; lost host to joiner ${ab}, joiner to host ${ba} per mille of ${probe_sent} probes (claimed ${NETNS_RTT_MS} ms, ${NETNS_LOSS_PERMILLE} per mille)" |
    tee "$dir/link"
  for s in a b; do
    echo "$(netns_count "sent_${s}_$port") $(netns_count "lost_${s}_$port")" >"$dir/counts.$s"
  done
}

# netns_link_after DIR: the share of the games' own data frames the link lost each way (the counters less
# the probe's part): fails if it is not the claimed share.
netns_link_after() {
  local dir="$1" port s sent lost sent0 lost0 share
  port=$(cat "$dir/port")
  for s in a b; do
    read -r sent0 lost0 <"$dir/counts.$s"
    sent=$(($(netns_count "sent_${s}_$port") - sent0))
    lost=$(($(netns_count "lost_${s}_$port") - lost0))
    share=$(permille_of "$lost" "$sent")
    near "the loss of the $s side's game packets (per mille of $sent)" "$share" "$NETNS_LOSS_PERMILLE" \
      "$(loss_slack "$NETNS_LOSS_PERMILLE" "$sent")"
    echo "the game's packets from side $s: $sent sent, $lost lost ($share per mille)" | tee -a "$dir/link"
  done
}
