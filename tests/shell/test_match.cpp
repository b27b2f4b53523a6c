// Whole matches, headless, with a scripted player: every tick of the trace keeps the match's invariants.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/png_capture.h"
#include "machine/numbers.h"
#include "support/test_match_hosts.h"
#include "support/test_match_invariants.h"
#include "support/test_support.h"

namespace {
struct WholeMatchCase {
  MatchSettings settings;
  std::uint32_t seed;
};

class WholeMatch : public ::testing::TestWithParam<WholeMatchCase> {
 protected:
  void SetUp() override { std::filesystem::current_path(RIMBLAZE_BUILD_DIR); }
};

TEST_P(WholeMatch, PlaysToTheEndKeepingTheInvariants) {
  const WholeMatchCase& c = GetParam();
  const std::string path = ArtifactPath("whole_match_" + std::to_string(c.seed) + ".trace");
  const long ticks = PlayMatch(std::make_unique<ScriptedPlayerHost>(), c.seed, c.settings, path);
  ASSERT_GT(ticks, 0) << "the match did not end";
  const auto lines = ReadTrace(path);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front().kind, "match");
  EXPECT_EQ(lines.back().kind, "end");
  const MatchSummary s = CheckMatchTrace(lines, c.settings.playTo, c.settings.speed, c.settings.skill);
  EXPECT_TRUE(s.ended);
  EXPECT_EQ(s.ticks, ticks);
  EXPECT_TRUE(s.humanScore >= c.settings.playTo || s.cpuScore >= c.settings.playTo);
  EXPECT_GT(s.shots, 0);
}

INSTANTIATE_TEST_SUITE_P(Settings, WholeMatch,
                         ::testing::Values(WholeMatchCase{{21, 4, 2, 0, 1}, 1}, WholeMatchCase{{21, 2, 3, 1, 0}, 2},
                                           WholeMatchCase{{21, 6, 1, 0, 0}, 3}, WholeMatchCase{{2, 4, 1, 1, 1}, 4},
                                           WholeMatchCase{{50, 6, 3, 1, 0}, 5}));

// A look at play half a minute in: the court, both players drawn at their positions, the ball beside
// its owner.
TEST(WholeMatchPicture, PlayersAndBallOnTheCourt) {
  std::filesystem::current_path(RIMBLAZE_BUILD_DIR);
  auto player = std::make_unique<ScriptedPlayerHost>();
  ScriptedPlayerHost* host = player.get();
  bool taken = false;
  int flightSteps = 0, pushSteps = 0;
  host->onWait = [&](std::uint32_t from, std::uint32_t until) {
    const auto& m = MatchState;
    // Mid-flight and mid-slide pictures, to look at for trails left behind.
    if (until - from == 13 && ++flightSteps == 150) WriteVisiblePng(ArtifactPath("whole_match_flight.png"));
    if (until - from == 45 && ++pushSteps == 8) WriteVisiblePng(ArtifactPath("whole_match_push.png"));
    if (taken || from < 30000 || until - from != 25) return;
    taken = true;
    WriteVisiblePng(ArtifactPath("whole_match_play.png"));
    // Shirts: light red for the human, blue for the computer, inside their own sprites.
    auto count = [](int x0, int y0, int w, int h, int colour) {
      int n = 0;
      for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) n += GetPixel(I16(x), I16(y)) == colour ? 1 : 0;
      return n;
    };
    EXPECT_GT(count(m.HumanX, m.HumanY, 32, 64, 12), 20);
    EXPECT_GT(count(m.CpuX, m.CpuY, 32, 64, 1), 20);
    EXPECT_GT(count(m.BallX, m.BallY, 20, 20, 0), 0) << "the ball's black outline";
  };
  PlayMatch(std::move(player), 21, MatchSettings{11, 4, 2, 0, 0}, "");
  EXPECT_TRUE(taken);
}

// The same seed and the same player give the same match, line for line.
TEST(WholeMatchReplay, SameSeedSameMatch) {
  std::filesystem::current_path(RIMBLAZE_BUILD_DIR);
  const std::string a = ArtifactPath("replay_a.trace"), b = ArtifactPath("replay_b.trace");
  PlayMatch(std::make_unique<ScriptedPlayerHost>(), 11, MatchSettings{11, 4, 2, 0, 0}, a);
  PlayMatch(std::make_unique<ScriptedPlayerHost>(), 11, MatchSettings{11, 4, 2, 0, 0}, b);
  std::ifstream fa(a), fb(b);
  std::stringstream ta, tb;
  ta << fa.rdbuf();
  tb << fb.rdbuf();
  EXPECT_FALSE(ta.str().empty());
  EXPECT_EQ(ta.str(), tb.str());
}
}  // namespace
