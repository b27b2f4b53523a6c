// A whole match to 21 with the default settings and a scripted player, headless: how many times faster
// than its own game clock it runs (the counter game_per_wall; it must be at least 1000).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "support/test_match_hosts.h"

namespace {
void BM_MatchTo21(benchmark::State& state) {
  // The court picture lies beside the benchmark program, as it lies beside the game.
  std::filesystem::current_path(std::filesystem::read_symlink("/proc/self/exe").parent_path());
  double gameMs = 0, wallMs = 0;
  long ticks = 0;
  std::uint32_t seed = 1;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    ticks += PlayMatch(std::make_unique<ScriptedPlayerHost>(), seed, MatchSettings{}, "");
    // StopHeadless left the clock alone; it counts the whole match, tune and end screens included.
    gameMs += GameClockMs();
    wallMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    ++seed;
  }
  const auto matches = static_cast<double>(state.iterations());
  state.counters["game_ms"] = gameMs / matches;
  state.counters["wall_ms"] = wallMs / matches;
  state.counters["ticks"] = static_cast<double>(ticks) / matches;
  state.counters["game_per_wall"] = gameMs / wallMs;
}
}  // namespace

BENCHMARK(BM_MatchTo21)->Unit(benchmark::kMillisecond)->Iterations(10);
