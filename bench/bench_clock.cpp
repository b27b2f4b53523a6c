// The window's real sleeping: how late a Wait(25) returns against its absolute deadline, and how
// long a run of 700 Wait(1) (a 700-step sweep) takes in real time.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <vector>

#include "host/sdl/real_clock.h"

namespace {
bool Quiet(bool) { return true; }
// The window's sleep without a window: to the deadline, nothing to end it sooner.
bool SleepTo(std::int64_t ns) {
  timespec until{};
  until.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
  until.tv_nsec = static_cast<long>(ns % 1'000'000'000);
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr);
  return false;
}

void BM_Wait25Overshoot(benchmark::State& state) {
  RealPacer pacer;
  std::uint32_t game = 0;
  std::vector<double> lateMs;
  for (auto _ : state) {
    pacer.Advance(game, game + 25, Quiet, SleepTo);
    const std::int64_t late = MonotonicNs() - pacer.DeadlineNs(game + 25);
    game += 25;
    lateMs.push_back(static_cast<double>(late) / 1e6);
  }
  std::sort(lateMs.begin(), lateMs.end());
  state.counters["median_late_ms"] = lateMs[lateMs.size() / 2];
  state.counters["p99_late_ms"] = lateMs[std::min(lateMs.size() - 1, lateMs.size() * 99 / 100)];
  state.counters["max_late_ms"] = lateMs.back();
}
BENCHMARK(BM_Wait25Overshoot)->Iterations(400)->Unit(benchmark::kMillisecond);

void BM_Sweep700Wait1(benchmark::State& state) {
  RealPacer pacer;
  std::uint32_t game = 0;
  double worstErrorPct = 0.0;
  for (auto _ : state) {
    const std::int64_t start = MonotonicNs();
    for (int i = 0; i < 700; ++i, ++game) pacer.Advance(game, game + 1, Quiet, SleepTo);
    const double ms = static_cast<double>(MonotonicNs() - start) / 1e6;
    worstErrorPct = std::max(worstErrorPct, (ms > 700.0 ? ms - 700.0 : 700.0 - ms) / 7.0);
    state.counters["sweep_ms"] = ms;
  }
  state.counters["worst_error_pct"] = worstErrorPct;
}
BENCHMARK(BM_Sweep700Wait1)->Iterations(5)->Unit(benchmark::kMillisecond);
}  // namespace
