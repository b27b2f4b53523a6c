// The soak: many whole matches with a random-key player across every speed, skill, Winner's Outs,
// sound setting and winning scores from 2 to 200; no crash and no broken invariant.
// The same for two players at random keys.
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

// Two players pressing their keys at random: every match ends, and the second player, like the first,
// never leaves the floor (a push-back at Slow may leave either 2 pixels outside until his next turn).
TEST(Soak, TwoPlayersRandomKeys) {
  std::filesystem::current_path(RIMBLAZE_BUILD_DIR);
  static constexpr std::int16_t kPlayTo[] = {2, 21, 5, 11, 3, 40, 7, 15};
  const int matches = SoakMatches();
  const std::string path = ArtifactPath("soak_two.trace");
  for (int i = 0; i < matches; ++i) {
    MatchSettings s;
    s.speed = static_cast<std::int16_t>(2 * (1 + i % 3));
    s.outs = static_cast<std::uint8_t>((i / 3) % 2);
    s.sound = static_cast<std::uint8_t>((i / 2) % 2);
    s.playTo = kPlayTo[i % 8];
    s.twoPlayers = true;
    SCOPED_TRACE("match " + std::to_string(i) + " playto " + std::to_string(s.playTo) + " speed " +
                 std::to_string(s.speed) + " outs " + std::to_string(s.outs));
    const auto seed = static_cast<std::uint32_t>(5000 + i);
    ASSERT_GT(PlayMatch(std::make_unique<RandomKeyHost>(seed * 7919u, true), seed, s, path), 0) << "no end";
    const std::vector<TraceLine> lines = ReadTrace(path);
    // His step is the first player's: Speed or one less, as the computer's at "Medium".
    ASSERT_TRUE(CheckMatchTrace(lines, s.playTo, s.speed, 2).ended);
    ASSERT_EQ(lines.front().kind, "match");
    EXPECT_EQ(lines.front().f.at("players"), "2");
    EXPECT_EQ(lines.front().f.at("name2"), "SECOND");
    const int slack = s.speed == 2 ? 2 : 0;
    for (const TraceLine& line : lines) {
      if (line.kind != "tick") continue;
      const auto [cx, cy] = line.Pair("cpu");
      ASSERT_GE(cx, s.speed + 20 - slack) << "tick " << line.Int("n");
      ASSERT_LE(cx, 639 - 51 - s.speed + slack) << "tick " << line.Int("n");
      ASSERT_GE(cy, 164) << "tick " << line.Int("n");
      ASSERT_LE(cy, 415) << "tick " << line.Int("n");
    }
    ASSERT_FALSE(::testing::Test::HasFailure());
  }
}
}  // namespace
