// The play's one random stream: seed = seed * 134775813 + 1 (mod 2^32), scaled into 0 .. n - 1.
#include "machine/random.h"

#include <ctime>
#include <optional>

namespace {
std::uint32_t seedState = 0;
std::optional<std::uint32_t> fixedSeed;
}  // namespace

void FixRandomSeed(std::uint32_t seed) { fixedSeed = seed; }

void SeedRandom() {
  if (fixedSeed) {
    seedState = *fixedSeed;
    return;
  }
  // The time of day to the hundredth of a second, so that every run plays differently.
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const std::tm* local = std::localtime(&now.tv_sec);
  const long hundredths = now.tv_nsec / 10'000'000;
  if (local == nullptr) {
    seedState = static_cast<std::uint32_t>(now.tv_sec);
    return;
  }
  seedState =
      static_cast<std::uint32_t>(((local->tm_hour * 60 + local->tm_min) * 60 + local->tm_sec) * 100 + hundredths);
}

void SeedRandomWith(std::uint32_t seed) { seedState = seed; }

std::uint16_t RandomBelow(std::uint16_t n) {
  seedState = seedState * 134775813u + 1u;
  if (n == 0) return 0;
  return static_cast<std::uint16_t>((static_cast<std::uint64_t>(seedState) * n) >> 32);
}

std::uint32_t RandomState() { return seedState; }
