# Sourced by online_check.sh: the network of the namespace checks. Three network namespaces made by the
# check (root only): NAME-a where the host's game runs, NAME-b where the joiner's runs, NAME-m where the
# relay runs. Loss is the kernel's: nftables in the middle drops a share of the data frames each side
# sends to the relay, so each way of the link loses its share. This kernel has no netem, so the delay is
# in user space: vde's wirefilter on each side's wire to the middle (netns_make_wired: tap devices), or
# the test relay's own in the middle (netns_make: veth pairs, a relay and its delay per pair).
#   the host's side 10.29.1.2 --wire-- 10.29.1.1 relay 10.29.2.1 --wire-- 10.29.2.2 the joiner's side
# Each namespace is held by a process of its own (unshare --net sleep) and entered by its /proc/PID/ns/net
# (nsenter): nothing is mounted (ip netns would bind-mount /run/netns, and its exec remounts / as a slave,
# which a chroot refuses), so the checks run inside a chroot and leave nothing behind; killing the holders
# ends the namespaces and their links.
# shellcheck shell=bash
# root, here, py, netns_base, relay_pid, pids and fail are those of online_check.sh, which sources this.
# shellcheck disable=SC2154,SC2034

netns_names=()
declare -gA netns_pid=()

# netns_new NS: a network namespace of the check's own, NS its name here, held by a process of its own
# (which also ends by itself when the check does, however it ends); its pid in netns_pid[NS], lo up in
# it. Returns 1, the reason in $root/netns.err, if none can be made.
netns_new() {
  local ns="$1" pid self
  self=$(readlink /proc/self/ns/net)
  # Not a job of the check's shell (a bare wait would wait for it): started from a subshell that ends.
  pid=$( (unshare --net tail -f --pid=$$ /dev/null </dev/null >/dev/null 2>"$root/netns.err" & echo $!))
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || return 1
    local now
    now=$(readlink "/proc/$pid/ns/net" 2>/dev/null)
    if [ -n "$now" ] && [ "$now" != "$self" ]; then
      netns_pid[$ns]=$pid
      netns_names+=("$ns")
      netns_exec "$ns" ip link set lo up 2>>"$root/netns.err" || return 1
      return 0
    fi
    sleep 0.02
  done
  kill "$pid" 2>/dev/null
  echo "the namespace's holder did not leave the check's network" >>"$root/netns.err"
  return 1
}

# netns_exec NS CMD...: CMD run in the namespace NS (in the background, nsenter --net="$(netns_path NS)"
# CMD &, so that $! is CMD's own pid).
netns_exec() {
  local ns="$1"
  shift
  nsenter --net="$(netns_path "$ns")" "$@"
}

# netns_path NS: the namespace NS as a file of its holder's.
netns_path() {
  echo "/proc/${netns_pid[$1]}/ns/net"
}

# netns_need: root, unshare and nsenter, ip and nft, and a kernel that makes namespaces and runs the
# nftables rules; else the check skips (77) saying why, or fails naming the tool under CI=true.
netns_need() {
  if [ "$(id -u)" != 0 ]; then
    echo "skipped: the network namespaces of this check are made as root (unshare, nsenter, nftables); run as $(id -un)"
    exit 77
  fi
  command -v unshare >/dev/null && command -v nsenter >/dev/null || missing_tool "unshare and nsenter (util-linux)"
  command -v ip >/dev/null || missing_tool "ip (iproute2)"
  command -v nft >/dev/null || missing_tool "nft (nftables)"
  local probe="rbz-probe-$$"
  if ! netns_new "$probe"; then
    netns_drop
    [ "${CI:-}" = true ] && fail "cannot make a network namespace: $(cat "$root/netns.err")"
    echo "skipped: cannot make a network namespace here: $(cat "$root/netns.err")"
    exit 77
  fi
  local ok=0
  netns_exec "$probe" nft add table inet rbz 2>>"$root/netns.err" &&
    netns_exec "$probe" nft add chain inet rbz out '{ type filter hook output priority 0; }' 2>>"$root/netns.err" &&
    netns_exec "$probe" nft add rule inet rbz out udp dport 9 '@th,64,8' 0x44 numgen random mod 1000 '<' 50 drop \
      2>>"$root/netns.err" && ok=1
  netns_drop
  if [ "$ok" = 0 ]; then
    [ "${CI:-}" = true ] && fail "nftables does not work in this kernel: $(cat "$root/netns.err")"
    echo "skipped: nftables does not work in this kernel: $(cat "$root/netns.err")"
    exit 77
  fi
}

# netns_three NAME: the three namespaces NAME-a, NAME-b and NAME-m, and the middle's nftables table.
netns_three() {
  local ns
  for ns in "$1-a" "$1-b" "$1-m"; do
    netns_new "$ns" || fail "cannot make the namespace $ns: $(cat "$root/netns.err")"
  done
  netns_exec "$1-m" nft add table inet rbz
  netns_exec "$1-m" nft add chain inet rbz in '{ type filter hook input priority 0; policy accept; }'
}

# netns_address NAME SIDE NET: SIDE's end eth0 10.29.NET.2 and the middle's toSIDE 10.29.NET.1, both up,
# and SIDE's way out through the middle.
netns_address() {
  local n="$1" side="$2" net="$3"
  netns_exec "$n-$side" ip addr add "10.29.$net.2/24" dev eth0
  netns_exec "$n-m" ip addr add "10.29.$net.1/24" dev "to$side"
  netns_exec "$n-$side" ip link set eth0 up
  netns_exec "$n-m" ip link set "to$side" up
  netns_exec "$n-$side" ip route add default via "10.29.$net.1"
}

# netns_make NAME: the three namespaces and their links, veth pairs made with each end in its namespace;
# netns_drop removes them (the check's trap).
netns_make() {
  local n="$1" side net
  netns_three "$n"
  for side in a b; do
    net=1
    [ "$side" = b ] && net=2
    ip link add eth0 netns "${netns_pid[$n-$side]}" type veth peer name "to$side" netns "${netns_pid[$n-m]}" ||
      fail "no veth pair to $n-$side"
    netns_address "$n" "$side" "$net"
  done
}

# netns_drop: the wires and the namespaces' holders killed, so the namespaces end with their links.
netns_drop() {
  local p ns
  for p in "${netns_wires[@]}"; do
    pkill -P "$p" 2>/dev/null
    kill "$p" 2>/dev/null
  done
  netns_wires=()
  for ns in "${netns_names[@]}"; do
    [ -n "${netns_pid[$ns]:-}" ] && kill "${netns_pid[$ns]}" 2>/dev/null
    unset "netns_pid[$ns]"
  done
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
    # .ci/run makes it where it is missing; a chroot or container may still have none.
    [ "${CI:-}" = true ] && fail "no /dev/net/tun for the tap devices of the wires (mknod /dev/net/tun c 10 200)"
    echo "skipped: no /dev/net/tun here for the tap devices of the wires"
    exit 77
  fi
  netns_three "$n"
  local side net
  for side in a b; do
    net=1
    [ "$side" = b ] && net=2
    netns_exec "$n-$side" ip tuntap add eth0 mode tap || fail "no tap device in $n-$side"
    netns_exec "$n-m" ip tuntap add "to$side" mode tap || fail "no tap device in $n-m"
    dpipe nsenter --net="$(netns_path "$n-$side")" vde_plug tap://eth0 = wirefilter --delay "$d" = \
      nsenter --net="$(netns_path "$n-m")" vde_plug "tap://to$side" </dev/null >"$root/wire-$side.log" 2>&1 &
    netns_wires+=($!)
    netns_address "$n" "$side" "$net"
  done
  for side in a b; do
    for _ in $(seq 100); do
      netns_exec "$n-$side" ip link show eth0 | grep -q LOWER_UP && break
      sleep 0.05
    done
    netns_exec "$n-$side" ip link show eth0 | grep -q LOWER_UP ||
      fail "the wire to $n-$side is not up: $(cat "$root/wire-$side.log")"
  done
}

# netns_real_relay DIR: the game's own relay (tools/relay/relay.py, no data channels) in the middle
# namespace on every address there, its port in DIR/port, its pid in relay_pid.
netns_real_relay() {
  local dir="$1" port
  /usr/bin/python3 -c 'import websockets, uvloop' 2>/dev/null || missing_tool "python3-websockets and python3-uvloop"
  nsenter --net="$(netns_path "$netns_base-m")" /usr/bin/python3 "$here/../../tools/relay/relay.py" --host 0.0.0.0 --port 0 \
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
  flock "$root/nft.lock" nsenter --net="$(netns_path "$netns_base-m")" nft -f - <<EOF || fail "the loss rule for side $side"
add counter inet rbz sent_${side}_$port
add counter inet rbz lost_${side}_$port
add rule inet rbz in iifname "to$side" udp dport $port @th,64,8 0x44 counter name sent_${side}_$port
add rule inet rbz in iifname "to$side" udp dport $port @th,64,8 0x44 numgen random mod 1000 < $permille counter name lost_${side}_$port drop
EOF
}

# netns_count NAME: the packets the counter NAME has counted in the middle namespace.
netns_count() {
  netns_exec "$netns_base-m" nft list counter inet rbz "$1" | awk '/packets/ {print $2}'
}

# netns_relay DIR ARGS...: a test relay in the middle namespace (netns_base-m), listening on every address
# there, its port in DIR/port, its pid in relay_pid.
netns_relay() {
  local dir="$1"
  shift
  nsenter --net="$(netns_path "$netns_base-m")" "$py" "$here/../support/test_relay.py" --host 0.0.0.0 --port-file "$dir/port" \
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
  nsenter --net="$(netns_path "$netns_base-b")" "$py" "$here/link_probe.py" join "10.29.2.1:$port" "$dir/probe/code" \
    >"$dir/probe/join.out" 2>&1 &
  local joiner=$!
  netns_exec "$netns_base-a" "$py" "$here/link_probe.py" make "10.29.1.1:$port" "$dir/probe/code" \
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
