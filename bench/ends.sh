# What every bench script sources so that it ends everything it starts, also when what it measures
# crashes or the bench is stopped, and says so. bench_started PID... names processes to end (their
# children with them); bench_work names a scratch folder. At the exit, however it comes: each named
# process still running is sent TERM (its children too), then KILL two seconds later, and waited for;
# the folder is removed; and one line says so ("NAME: ended everything it started", with how many were
# still running). A script run inside another (bench_inner=1) speaks only when it had one to end.
# shellcheck shell=bash disable=SC2034
bench_pids=()
bench_work=
bench_inner=${bench_inner:-}

# bench_need TOOL...: each tool is here, else the bench says which is not and exits 77 (a skip).
bench_need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed"; exit 77; }
  done
}

# bench_scratch BUILD_DIR: the scratch folder work (removed at the end) with the game's two pictures
# from BUILD_DIR and this file in it, for the script run inside the virtual display to source.
bench_scratch() {
  work=$(mktemp -d)
  bench_work=$work
  cp "$1/court.scn" "$1/dunk.scn" "${BASH_SOURCE[0]}" "$work/"
}

# bench_gone PID: waits, up to 5 s, until the process has ended (one the bench did not start as its own
# child too, which wait cannot wait for).
bench_gone() {
  local i
  for i in $(seq 50); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

# bench_started PID...: these end with the bench.
bench_started() { bench_pids+=("$@"); }

# bench_running PID WHAT: true while the process runs; else one line saying WHAT ended under the bench.
bench_running() {
  [ -r "/proc/$1/stat" ] && return 0
  echo "${0##*/}: $2 ended under the bench; the figures are not taken"
  return 1
}

# bench_stop: every named process still running ended (counted in bench_ended), the others waited for.
bench_ended=0
bench_stop() {
  local pid i
  for pid in "${bench_pids[@]}"; do
    if kill -0 "$pid" 2>/dev/null; then
      bench_ended=$((bench_ended + 1))
      pkill -TERM -P "$pid" 2>/dev/null
      kill -TERM "$pid" 2>/dev/null
      for i in $(seq 20); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
      done
      pkill -KILL -P "$pid" 2>/dev/null
      kill -KILL "$pid" 2>/dev/null
    fi
    wait "$pid" 2>/dev/null
  done
  bench_pids=()
}

# bench_end: the exit's work: bench_stop, the folder removed, the one line said.
bench_end() {
  bench_stop
  [ -n "$bench_work" ] && rm -rf "$bench_work"
  if [ "$bench_ended" -gt 0 ]; then
    echo "${0##*/}: ended everything it started ($bench_ended still running at its end)"
  elif [ -z "$bench_inner" ]; then
    echo "${0##*/}: ended everything it started"
  fi
}
trap bench_end EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP
