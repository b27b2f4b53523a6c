#!/usr/bin/env bash
# Fuzzes the screen-picture reader and the online packet reader with libFuzzer for a bounded time (60 s unless FUZZ_SECONDS says
# otherwise). Builds the whole core with clang's fuzzer coverage and AddressSanitizer in build-fuzz.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-60}"

# clang with its fuzzer and sanitizer run-time, from Debian's packages.
need=()
for p in clang libclang-rt-14-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || need+=("$p")
done
if [ ${#need[@]} -gt 0 ]; then
  sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${need[@]}"
fi

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address" \
  -DRIMBLAZE_FUZZ=ON -DRIMBLAZE_BENCH=OFF >/dev/null
cmake --build build-fuzz --target fuzz_picture fuzz_packet make_packet_corpus -j "$(nproc)"

# Seeds: a header alone, one small record, and a whole little picture of two records.
corpus=build-fuzz/fuzz_corpus
mkdir -p "$corpus"
printf '\x7f\x02\xdf\x01' >"$corpus/header_only"
printf '\x7f\x02\xdf\x01\x08\x00\x01\x00\x00\x00\x05\x0a' >"$corpus/one_record"
printf '\x7f\x02\xdf\x01\x0a\x00\x02\x00\x01\x00\x01\x02\x03\x04\x05\x06\x0a\x00\x01\x00\x02\x00\x07\x08\x09\x0a\x0b\x0c\x01' \
  >"$corpus/two_records"

export ASAN_OPTIONS=halt_on_error=1:abort_on_error=1:detect_leaks=1
mkdir -p build-fuzz/fuzz_findings
# close_fd_mask=2 keeps the reader's run-time messages out of the log; libFuzzer keeps its own
# copy of stderr for its reports.
build-fuzz/fuzz_picture "$corpus" -max_total_time="$seconds" -max_len=70000 -close_fd_mask=2 \
  -artifact_prefix=build-fuzz/fuzz_findings/ -print_final_stats=1

# The online packet reader, from a hello, a play packet and a bye as seeds, for the same time.
packets=build-fuzz/fuzz_packet_corpus
mkdir -p "$packets"
build-fuzz/make_packet_corpus "$packets"
build-fuzz/fuzz_packet "$packets" -max_total_time="$seconds" -max_len=1300 \
  -artifact_prefix=build-fuzz/fuzz_findings/packet- -print_final_stats=1
