#!/usr/bin/env bash
# The online game's figures: two headless sides of a whole match through the test relay on loopback, then
# over links of 100 and 200 ms round trip with 5 % lost each way (as root, those links again between network
# namespaces, the loss nftables', with the link measured). For each side: the delay D chosen, how
# much later than D a local key reached the game (p50, p99, max; the target is at most 2 ms), and the
# time spent waiting for the other side against the session's length.
# Usage: bench/online_latency.sh BUILD_DIR
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
# shellcheck source=ends.sh
source "$here/ends.sh"
bench_need python3
build="$(cd "${1:-build}" && pwd)"
bench_work=$(mktemp -d)
out=$bench_work
export RIMBLAZE_DATA="$build"
links=(whole_match lossy_100 lossy_200)
[ "$(id -u)" = 0 ] && command -v nft >/dev/null && links+=(netns_lossy_100 netns_lossy_200)
for link in "${links[@]}"; do
  bash "$here/../tests/online/online_check.sh" "$link" "$build/rimblaze" "$out/$link" >"$out/$link.log" 2>&1 &
  bench_started $!
  if ! wait $!; then
    echo "$link: the run failed: $(tail -3 "$out/$link.log")"
    exit 1
  fi
  for s in host join; do
    f="$out/$link/$s/figures"
    get() { grep "^$1=" "$f" | cut -d= -f2; }
    stalled=$(get stalled_us)
    session=$(get session_us)
    printf '%-15s %-4s D=%3s ms rtt=%5.1f ms  key later than D: p50 %4s us p99 %4s us max %4s us (%s keys)  stalled %6s us of %8s us (%s %%)\n' \
      "$link" "$s" "$(get delay_ms)" "$(get round_trip_ms)" "$(get key_late_p50_us)" "$(get key_late_p99_us)" \
      "$(get key_late_max_us)" "$(get keys)" "$stalled" "$session" "$(python3 -c "print(round(100*$stalled/$session, 4))")"
  done
  [ -f "$out/$link/link" ] && sed 's/^/                link: /' "$out/$link/link"
done
