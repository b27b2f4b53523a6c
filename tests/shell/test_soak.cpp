// The soak: many whole matches with a random-key player across every speed, skill, Winner's Outs,
// sound setting and winning scores from 2 to 200; no crash and no broken invariant.
// RIMBLAZE_SOAK_MATCHES sets how many (the soak run asks for 200; the ordinary run plays a few).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/test_match_hosts.h"
#include "support/test_match_invariants.h"
#include "support/test_support.h"

namespace {
int SoakMatches() {
  const char* text = std::getenv("RIMBLAZE_SOAK_MATCHES");
  const int n = text != nullptr ? std::atoi(text) : 0;
  return n > 0 ? n : 6;
}

TEST(Soak, RandomKeysAcrossAllSettings) {
  std::filesystem::current_path(RIMBLAZE_BUILD_DIR);
  static constexpr std::int16_t kPlayTo[] = {2, 200, 3, 21, 7, 40, 5, 11, 2, 50, 15, 21, 4, 100, 9, 30};
  const int matches = SoakMatches();
  const std::string path = ArtifactPath("soak.trace");
  long totalTicks = 0;
  for (int i = 0; i < matches; ++i) {
    MatchSettings s;
    s.speed = static_cast<std::int16_t>(2 * (1 + i % 3));
    s.skill = static_cast<std::int16_t>(1 + (i / 3) % 3);
    s.outs = static_cast<std::uint8_t>((i / 9) % 2);
    s.sound = static_cast<std::uint8_t>((i / 2) % 2);
    s.playTo = kPlayTo[i % 16];
    SCOPED_TRACE("match " + std::to_string(i) + " playto " + std::to_string(s.playTo) + " speed " +
                 std::to_string(s.speed) + " skill " + std::to_string(s.skill) + " outs " + std::to_string(s.outs) +
                 " sound " + std::to_string(s.sound));
    const auto seed = static_cast<std::uint32_t>(1000 + i);
    const long ticks = PlayMatch(std::make_unique<RandomKeyHost>(seed * 7919u), seed, s, path);
    ASSERT_GT(ticks, 0) << "the match did not end";
    totalTicks += ticks;
    const MatchSummary summary = CheckMatchTrace(ReadTrace(path), s.playTo, s.speed, s.skill);
    ASSERT_TRUE(summary.ended);
    ASSERT_FALSE(::testing::Test::HasFailure());
  }
  RecordProperty("matches", matches);
  RecordProperty("ticks", static_cast<int>(totalTicks));
}
}  // namespace
