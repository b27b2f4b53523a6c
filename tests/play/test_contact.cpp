// Steals: who is moved apart after contact, the push-back slide with its beeps, and the steal's bookkeeping.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "play/contact.h"
#include "play/shot.h"
#include "state/trace.h"
#include "support/test_match_fixture.h"
#include "support/test_shot_seen.h"

namespace {
struct SeparationCase {
  const char* name;
  std::uint8_t owner;  // who held the ball before the contact
  std::int16_t humanX, cpuX;
  std::int16_t wantHumanX, wantCpuX;
  std::uint32_t waitedMs;  // 45 per push step; a hop is immediate
};

// Normal speed: push range 28..580. Both stand on row 300.
const SeparationCase kSeparations[] = {
    {"human steals, computer to his right: pushed right", 1, 200, 230, 200, 270, 450},
    {"human steals, level: computer pushed left", 1, 200, 200, 200, 160, 450},
    {"computer steals, human to its right: pushed right", 0, 230, 200, 270, 200, 450},
    {"computer steals, human against the right side: computer hops left", 0, 584, 560, 584, 552, 0},
    {"computer steals, level: human pushed left", 0, 300, 300, 260, 300, 450},
    {"computer steals, human against the left side: computer hops right", 0, 25, 40, 25, 48, 0},
    {"human steals, computer outside the push range: nobody moves", 1, 570, 590, 570, 590, 0},
    {"push stops one step past the range's end", 1, 530, 560, 530, 584, 270},
};

class Separation : public PlayTest, public ::testing::WithParamInterface<SeparationCase> {};

TEST_P(Separation, MovesTheRightPlayerTheRightWay) {
  const SeparationCase& c = GetParam();
  auto& m = MatchState;
  m.BallOwner = c.owner;
  Place(c.humanX, 300, c.cpuX, 300);
  KeyHit[ScanEnter] = 1;
  const std::uint32_t before = GameClockMs();
  ASSERT_TRUE(PlayersTouch()) << c.name;
  CheckContact();
  EXPECT_EQ(m.HumanX, c.wantHumanX) << c.name;
  EXPECT_EQ(m.CpuX, c.wantCpuX) << c.name;
  EXPECT_EQ(m.HumanY, 300);
  EXPECT_EQ(m.CpuY, 300);
  EXPECT_EQ(GameClockMs() - before, c.waitedMs) << c.name;
  EXPECT_EQ(m.BallOwner, c.owner == 0 ? 1 : 0) << c.name;
  EXPECT_EQ(m.Steals[c.owner == 0 ? SideCpu : SideHuman], 1);
  EXPECT_EQ(m.Steals[c.owner == 0 ? SideHuman : SideCpu], 0);
  EXPECT_EQ(KeyHit[ScanEnter], 0) << "a press made during the push is dropped";
  // A push (even one that moves nobody) tells the dribble the ball is already off.
  const bool pushed = c.waitedMs > 0 || (c.humanX == c.wantHumanX && c.cpuX == c.wantCpuX);
  EXPECT_EQ(m.PushedBack, pushed ? 1 : 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Rows, Separation, ::testing::ValuesIn(kSeparations));

struct PushCase {
  std::int16_t speed, x;
  PushDirection direction;
  std::int16_t wantX;
  int steps;
};

// The corridor 2 Speed + 20 .. GetMaxX - 51 - 2 Speed is tested before every step, both ends.
const PushCase kPushes[] = {
    {4, 300, PushDirection::Right, 340, 10}, {4, 300, PushDirection::Left, 260, 10},
    {4, 28, PushDirection::Left, 24, 1},     {4, 27, PushDirection::Right, 27, 0},
    {4, 580, PushDirection::Right, 584, 1},  {4, 581, PushDirection::Left, 581, 0},
    {2, 24, PushDirection::Left, 20, 1},     {6, 576, PushDirection::Right, 580, 1},
    {6, 40, PushDirection::Left, 28, 3},     {2, 570, PushDirection::Right, 586, 4},
};

class PushRange : public PlayTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(PushRange, SlidesFourPixelsAStepInsideTheCorridor) {
  const PushCase& c = GetParam();
  auto& m = MatchState;
  m.Speed = c.speed;
  Place(c.x, 300, 100, 164);
  m.PushedBack = 0;
  PushBack(m.HumanX, m.HumanY, m.HumanUnder, m.HumanMask, m.HumanFrame[2], c.direction);
  EXPECT_EQ(m.HumanX, c.wantX);
  EXPECT_EQ(m.HumanY, 300);
  EXPECT_EQ(m.PushedBack, 1);
  EXPECT_EQ(WaitedMs(), static_cast<std::uint32_t>(45 * c.steps));
  EXPECT_TRUE(host->speaker.empty()) << "with sound off the slide is silent";
  // He is drawn at the end of the slide, and the spot he left is clear where it does not overlap.
  EXPECT_GT(LitPixels(c.wantX, 300, 32, 64), 0);
}

INSTANTIATE_TEST_SUITE_P(Corridor, PushRange, ::testing::ValuesIn(kPushes));

// With sound on each step beeps 200, 300, ... 1100 Hz for its 45 ms and falls silent.
TEST_F(PlayTest, PushBackBeepsRising) {
  auto& m = MatchState;
  m.SoundOn = 1;
  PushBack(m.CpuX, m.CpuY, m.CpuUnder, m.CpuMask, m.CpuFrame[1], PushDirection::Right);
  ASSERT_EQ(host->speaker.size(), 20u);
  for (int i = 1; i <= 10; ++i) {
    const double hz = host->speaker[static_cast<std::size_t>(2 * i - 2)].second;
    EXPECT_NEAR(hz, 100 * i + 100, (100 * i + 100) * 0.01) << i;
    EXPECT_EQ(host->speaker[static_cast<std::size_t>(2 * i - 1)].second, 0.0) << i;
  }
  ASSERT_EQ(host->waits.size(), 10u);
  for (const auto& w : host->waits) EXPECT_EQ(w.until - w.from, 45u);
}

// The computer's steal sets its budget from where it stands after the separation, and the trace
// records the positions after the separation.
TEST_F(PlayTest, ComputerStealSetsTheBudgetAfterTheSeparation) {
  auto& m = MatchState;
  const std::string path = ArtifactPath("contact_steal.trace");
  ASSERT_TRUE(TraceOpen(path));
  m.BallOwner = 0;
  m.HumanScore = 8;
  m.CpuScore = 2;
  Place(300, 300, 300, 290);  // level: the human slides left to 260
  SeedRandomWith(4242);
  const int a = RandomBelow(290 - 164);
  const int b = RandomBelow(311 - 300);
  SeedRandomWith(4242);
  CheckContact();
  TraceClose();
  EXPECT_EQ(m.HumanX, 260);
  EXPECT_EQ(m.CpuShotBudget, (a + b) / 2);  // the human leads by 6: halved
  EXPECT_EQ(m.BallOwner, 1);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("steal side=2 human=260,300 cpu=300,290"), std::string::npos) << text.str();
}

// Two changes of hands in one tick are possible: a loser left in reach takes the ball straight back.
TEST_F(PlayTest, LoserInReachTakesTheBallBack) {
  auto& m = MatchState;
  m.Speed = 6;
  m.CpuStep = 6;
  m.BallOwner = 0;
  Place(300, 300, 300, 300);  // the computer steals; the human slides 40 left
  CheckContact();
  ASSERT_EQ(m.BallOwner, 1);
  EXPECT_EQ(m.HumanX, 260);
  // Half-width 28 + 2 * 6 = 40 while the computer holds the ball: still touching.
  CheckContact();
  EXPECT_EQ(m.BallOwner, 0);
  EXPECT_EQ(m.Steals[SideHuman], 1);
  EXPECT_EQ(m.Steals[SideCpu], 1);
}
}  // namespace

namespace {
// A steal that leaves the computer a budget below its step: it shoots at the start of the next turn,
// from where it stands after the separation.
TEST_F(PlayTest, StealWithASpentBudgetShootsNextTurnFromWhereItStands) {
  auto& m = MatchState;
  m.BallOwner = 0;
  m.CpuStep = 4;
  Place(300, 170, 311, 165);  // both budget ranges are 0 or 1 here: the budget comes out 0
  CheckContact();
  ASSERT_EQ(m.BallOwner, 1);
  EXPECT_EQ(m.HumanX, 260);
  EXPECT_EQ(m.CpuShotBudget, 0);
  const FlightResult want = PlotFlight(311, 165);
  ShotSeen shot(*host);
  CpuTurn();
  EXPECT_EQ(m.JustReset, 1);
  const FlightResult seen = shot.Flight();
  EXPECT_EQ(seen.EndX, want.EndX);
  EXPECT_EQ(seen.EndY, want.EndY);
  EXPECT_EQ(seen.Steps, want.Steps);
  // From (311, 165) d is 9: the shot always goes in, for two points.
  EXPECT_EQ(m.CpuScore, 2);
}
}  // namespace
