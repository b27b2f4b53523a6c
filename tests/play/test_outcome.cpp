// The shot's outcome: the number of outcomes, the three-point zone, who restarts with the ball, the
// points and statistics, the effects and their pauses.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "machine/numbers.h"
#include "play/court_geometry.h"
#include "play/outcome.h"
#include "play/shot.h"
#include "state/trace.h"
#include "support/test_match_fixture.h"

namespace {
struct OutcomesCase {
  std::int16_t x, y;
  int n;
};

// n = (|x - 319| + y - 164) div 63 + 1, truncating: the steps fall at d 63 and 126.
const OutcomesCase kOutcomes[] = {
    {300, 164, 1}, {319, 226, 1}, {319, 227, 2}, {319, 289, 2}, {319, 290, 3}, {256, 164, 2},
    {257, 164, 1}, {319, 102, 1}, {219, 415, 6}, {409, 415, 6}, {0, 415, 10},  {639, 415, 10},
};

class Outcomes : public ::testing::TestWithParam<OutcomesCase> {};

TEST_P(Outcomes, FallWithTheDistance) {
  const OutcomesCase& c = GetParam();
  EXPECT_EQ(ShotOutcomes(c.x, c.y), c.n) << c.x << "," << c.y;
}

INSTANTIATE_TEST_SUITE_P(Spots, Outcomes, ::testing::ValuesIn(kOutcomes));

struct ZoneCase {
  std::int16_t x, y;
  bool three;
};

// The corners beyond |x - 310| + y = 550, the bottom strip below the bound, the two baseline corners.
const ZoneCase kZone[] = {
    {0, 240, false},
    {0, 241, true},
    {620, 240, false},
    {621, 240, true},
    {310, ThreeStripBound, false},
    {310, I16(ThreeStripBound + 1), true},
    {219, 415, true},
    {409, 415, true},
    {29, 201, true},
    {30, 201, false},
    {29, 202, false},
    {560, 201, true},
    {559, 201, false},
    {560, 202, false},
    {300, 164, false},
    {310, 300, false},
};

class Zone : public PlayTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(Zone, Boundaries) {
  const ZoneCase& c = GetParam();
  EXPECT_EQ(InThreePointZone(c.x, c.y), c.three) << c.x << "," << c.y;
}

INSTANTIATE_TEST_SUITE_P(Edges, Zone, ::testing::ValuesIn(kZone));

struct RestartCase {
  const char* name;
  std::uint8_t shooter;  // BallOwner at the shot
  int roll;
  std::uint8_t outs;
  std::int16_t humanScore, cpuScore;
  bool made;
  std::uint8_t nextOwner;
};

// From (300, 300): n 3, two points. The roll, not the outcome, decides who restarts with the ball.
const RestartCase kRestarts[] = {
    {"human makes, outs off", 0, 0, 0, 0, 0, true, 1},
    {"human makes, outs on", 0, 1, 1, 0, 0, true, 0},
    {"human misses, outs on", 0, 2, 1, 0, 0, false, 1},
    {"computer makes, outs off", 1, 1, 0, 0, 0, true, 0},
    {"computer makes, outs on", 1, 0, 1, 0, 0, true, 1},
    {"computer misses at a lead of 5", 1, 2, 1, 5, 0, false, 0},
    {"trailing computer scores against its roll, hands over", 1, 2, 1, 6, 0, true, 0},
    {"trailing computer, outs off", 1, 2, 0, 12, 6, true, 0},
    {"a trailing human gets no help", 0, 2, 0, 0, 6, false, 1},
};

class Restart : public PlayTest, public ::testing::WithParamInterface<RestartCase> {};

TEST_P(Restart, WhoHasTheBallAndWhereEveryoneStands) {
  const RestartCase& c = GetParam();
  auto& m = MatchState;
  m.BallOwner = c.shooter;
  m.WinnersOuts = c.outs;
  m.HumanScore = c.humanScore;
  m.CpuScore = c.cpuScore;
  if (c.shooter == 0) {
    Place(300, 300, 100, 300);
  } else {
    Place(100, 300, 300, 300);
  }
  SeedRandomWith(SeedForRoll(3, c.roll));
  ShootBall(300, 300);
  const int side = c.shooter == 0 ? SideHuman : SideCpu;
  const int before = c.shooter == 0 ? c.humanScore : c.cpuScore;
  EXPECT_EQ(c.shooter == 0 ? m.HumanScore : m.CpuScore, before + (c.made ? 2 : 0)) << c.name;
  EXPECT_EQ(c.shooter == 0 ? m.CpuScore : m.HumanScore, c.shooter == 0 ? c.cpuScore : c.humanScore);
  EXPECT_EQ(m.FieldGoals[side].Attempts, 1) << c.name;
  EXPECT_EQ(m.FieldGoals[side].Made, c.made ? 1 : 0) << c.name;
  EXPECT_EQ(m.Threes[side].Attempts, 0);
  EXPECT_EQ(m.BallOwner, c.nextOwner) << c.name;
  EXPECT_EQ(c.nextOwner == 0 ? m.HumanX : m.CpuX, 219) << c.name;
  EXPECT_EQ(c.nextOwner == 0 ? m.CpuX : m.HumanX, 409) << c.name;
  EXPECT_EQ(m.HumanY, 415);
  EXPECT_EQ(m.CpuY, 415);
  EXPECT_EQ(m.CpuTargetX, m.HumanX);
  EXPECT_EQ(m.CpuTargetY, m.HumanY);
  EXPECT_EQ(m.JustReset, 1);
  EXPECT_GE(m.CpuShotBudget, 0);
  EXPECT_LE(m.CpuShotBudget, 250 + 97);
}

INSTANTIATE_TEST_SUITE_P(Rolls, Restart, ::testing::ValuesIn(kRestarts));

// One bound serves the attempt's tally and the points: a made shot from the bound's row scores 2 and
// counts a field goal, one from the row below scores 3 and counts a three.
TEST_F(PlayTest, StripBoundServesAttemptsAndPoints) {
  auto& m = MatchState;
  for (std::int16_t y : {ThreeStripBound, I16(ThreeStripBound + 1)}) {
    const bool three = y > ThreeStripBound;
    m.FieldGoals = {};
    m.Threes = {};
    m.HumanScore = 0;
    m.BallOwner = 0;
    Place(310, y, 500, 415);
    SeedRandomWith(SeedForRoll(static_cast<std::uint16_t>(ShotOutcomes(310, y)), 0));
    ShootBall(310, y);
    EXPECT_EQ(m.HumanScore, three ? 3 : 2) << y;
    EXPECT_EQ(m.Threes[SideHuman].Attempts, three ? 1 : 0) << y;
    EXPECT_EQ(m.Threes[SideHuman].Made, three ? 1 : 0) << y;
    EXPECT_EQ(m.FieldGoals[SideHuman].Attempts, three ? 0 : 1) << y;
    EXPECT_EQ(m.FieldGoals[SideHuman].Made, three ? 0 : 1) << y;
  }
}

// With sound off the pauses are 50 ms for two points, 1200 ms for three or for out of bounds, after the
// flight's 13 ms steps and, for a basket, the 30 frames of 25 ms through the net.
TEST_F(PlayTest, PausesWithSoundOff) {
  auto& m = MatchState;
  struct {
    std::int16_t x, y;
    int roll;
    std::uint32_t afterFlight;
  } rows[] = {{300, 164, 0, 750 + 50}, {219, 415, 1, 750 + 1200}, {219, 415, 4, 1200}};
  for (const auto& r : rows) {
    m.BallOwner = 0;
    Place(r.x, r.y, 500, 300);
    SeedRandomWith(SeedForRoll(static_cast<std::uint16_t>(ShotOutcomes(r.x, r.y)), r.roll));
    const std::uint32_t before = GameClockMs();
    ShootBall(r.x, r.y);
    const auto steps = static_cast<std::uint32_t>(PlotFlight(r.x, r.y).Steps);
    EXPECT_EQ(GameClockMs() - before, 13 * steps + r.afterFlight) << r.x << "," << r.y;
  }
}

// The trace line names the shooter's spot, the flight's end, n, the roll and the points.
TEST_F(PlayTest, ShotTraceLine) {
  auto& m = MatchState;
  const std::string path = ArtifactPath("outcome_shot.trace");
  ASSERT_TRUE(TraceOpen(path));
  m.BallOwner = 1;
  Place(100, 300, 219, 415);
  SeedRandomWith(SeedForRoll(6, 3));
  ShootBall(219, 415);
  SeedRandomWith(SeedForRoll(6, 1));
  m.BallOwner = 0;
  Place(219, 415, 409, 415);
  ShootBall(219, 415);
  TraceClose();
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("shot side=2 from=219,415 end=311,71 n=6 roll=3 made=0 points=0"), std::string::npos)
      << text.str();
  EXPECT_NE(text.str().find("shot side=1 from=219,415 end=311,71 n=6 roll=1 made=1 points=3"), std::string::npos)
      << text.str();
}

struct EffectCase {
  int kind;
  std::size_t tones;  // speaker changes before the closing silence
  double firstHz, lastHz;
  std::uint32_t waitedMs;
};

// Tones of 18 Hz or less change nothing, so the falling sweep makes 682 changes, not 700.
const EffectCase kEffects[] = {
    {1, 1, 560, 560, 43 + 50}, {2, 682, 700, 19, 700 + 50}, {3, 3 * 531, 200, 2190, 3 * 531 + 50}, {0, 0, 0, 0, 50},
    {4, 0, 0, 0, 50},
};

class Effects : public PlayTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(Effects, SoundThenSilenceAnd50Ms) {
  const EffectCase& c = GetParam();
  PlayEffect(static_cast<Effect>(c.kind));  // 0 and 4 name no effect: silence alone
  ASSERT_EQ(host->speaker.size(), c.tones + 1);
  EXPECT_EQ(host->speaker.back().second, 0.0);
  if (c.tones > 0) {
    EXPECT_NEAR(host->speaker.front().second, c.firstHz, c.firstHz * 0.01);
    EXPECT_NEAR(host->speaker[c.tones - 1].second, c.lastHz, c.lastHz * 0.01);
  }
  EXPECT_EQ(WaitedMs(), c.waitedMs);
  EXPECT_EQ(host->waits.back().until - host->waits.back().from, 50u);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Effects, ::testing::ValuesIn(kEffects));

// The ball through the net: 30 frames at x 312 from row 61 to 90, each leaving the screen as it was.
TEST_F(PlayTest, DropThroughNetLeavesTheScreenAsItWas) {
  SetFillStyle(1, 3);
  Bar(290, 50, 350, 120);
  std::vector<std::uint16_t> before;
  for (int y = 50; y < 120; ++y)
    for (int x = 290; x < 350; ++x) before.push_back(GetPixel(I16(x), I16(y)));
  int frame = 0, framesWithBall = 0;
  host->onWait = [&](std::uint32_t, std::uint32_t) {
    // While frame k shows, the ball changes the patch at (312, 61 + k).
    int changed = 0;
    for (int y = 61 + frame; y < 61 + frame + 17; ++y)
      for (int x = 312; x < 329; ++x) changed += GetPixel(I16(x), I16(y)) != 3 ? 1 : 0;
    framesWithBall += changed > 0 ? 1 : 0;
    ++frame;
  };
  DropThroughNet();
  host->onWait = nullptr;
  EXPECT_EQ(framesWithBall, 30);
  EXPECT_EQ(WaitedMs(), 750u);
  std::size_t i = 0;
  for (int y = 50; y < 120; ++y)
    for (int x = 290; x < 350; ++x) ASSERT_EQ(GetPixel(I16(x), I16(y)), before[i++]) << x << "," << y;
}
}  // namespace

namespace {
// On the 640x350 screen the restart row is 285, the bottom strip is never reached, and the box is
// centred on row 174.
TEST_F(PlayTest, OutcomeOnTheEgaScreen) {
  SetGraphMode(ModeEgaHi);
  ASSERT_EQ(GetMaxY(), 349);
  auto& m = MatchState;
  m.BallOwner = 0;
  Place(219, 285, 409, 285);
  EXPECT_FALSE(InThreePointZone(300, 285));
  EXPECT_TRUE(InThreePointZone(219, 285) == (std::abs(219 - 310) + 285 > 550));
  bool seen = false;
  host->onWait = [&](std::uint32_t from, std::uint32_t until) {
    if (until - from != 1200) return;
    seen = true;
    // Box (199, 149)-(439, 199), frame (209, 156)-(429, 192).
    EXPECT_EQ(GetPixel(209, 174), 15);
    EXPECT_EQ(GetPixel(300, 156), 15);
    EXPECT_EQ(GetPixel(300, 192), 15);
    EXPECT_EQ(GetPixel(204, 174), 0);
    EXPECT_EQ(GetPixel(204, 150), 0);
  };
  SeedRandomWith(SeedForRoll(static_cast<std::uint16_t>(ShotOutcomes(300, 285)), 2));
  Place(300, 285, 409, 285);
  ShootBall(300, 285);
  host->onWait = nullptr;
  EXPECT_TRUE(seen);
  EXPECT_EQ(m.HumanY, 285);
  EXPECT_EQ(m.CpuY, 285);
  EXPECT_EQ(m.BallOwner, 1);
  EXPECT_EQ(m.CpuX, 219);
}
}  // namespace
