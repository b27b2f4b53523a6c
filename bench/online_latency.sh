#!/usr/bin/env bash
# The online game's figures: two headless sides of a whole match through the test relay on loopback, then
# over links of 100 and 200 ms round trip with 5 % lost each way. For each: the delay D chosen, how much
# later than D a local key reached the game (p50, p99, max; the target is at most 2 ms), and the time
# spent waiting for the other side against the session's length.
# Usage: bench/online_latency.sh BUILD_DIR
set -euo pipefail
build="$(cd "${1:-build}" && pwd)"
here="$(cd "$(dirname "$0")" && pwd)"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
export RIMBLAZE_DATA="$build"
for link in whole_match lossy_100 lossy_200; do
  bash "$here/../tests/online/online_check.sh" "$link" "$build/rimblaze" "$out/$link" >"$out/$link.log" 2>&1 ||
    { echo "$link: the run failed"; tail -5 "$out/$link.log"; exit 1; }
  for s in host join; do
    f="$out/$link/$s/figures"
    get() { grep "^$1=" "$f" | cut -d= -f2; }
    stalled=$(get stalled_us)
    session=$(get session_us)
    printf '%-12s %-5s D=%3s ms  rtt=%6.1f ms  key later than D: p50 %5s us  p99 %5s us  max %5s us  stalled %7s us of %9s us (%s %%)\n' \
      "$link" "$s" "$(get delay_ms)" "$(get round_trip_ms)" "$(get key_late_p50_us)" "$(get key_late_p99_us)" \
      "$(get key_late_max_us)" "$stalled" "$session" "$(python3 -c "print(round(100*$stalled/$session, 4))")"
  done
done
