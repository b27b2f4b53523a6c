// The computer's turn: its target, one step per axis, the budget it spends, its pose and the ball's side.
#include <gtest/gtest.h>

#include "play/cpu.h"
#include "play/shot.h"
#include "support/test_match_fixture.h"
#include "support/test_shot_seen.h"

namespace {
struct MoveCase {
  const char* name;
  std::uint8_t owner;
  std::int16_t cpuX, cpuY, humanX, humanY;
  std::int16_t wantX, wantY;
  int spent;  // budget charged (only right, left and up with the ball)
  std::uint8_t pose;
};

// Hard skill at Normal speed: every step is exactly 4. With the ball the target is (299, 164).
const MoveCase kMoves[] = {
    {"chase down-right", 0, 100, 200, 300, 300, 104, 204, 0, 1},
    {"chase up-left", 0, 300, 300, 100, 200, 296, 296, 0, 2},
    {"within a step of x stops", 0, 296, 300, 300, 300, 296, 300, 0, 1},
    {"never passes the target x", 0, 295, 300, 300, 300, 299, 300, 0, 1},
    {"within a step on the right stops", 0, 304, 300, 300, 300, 304, 300, 0, 1},
    {"drive up-right with the ball", 1, 100, 300, 500, 300, 104, 296, 8, 2},
    {"drive up-left with the ball", 1, 500, 300, 100, 300, 496, 296, 8, 2},
    {"no dead zone below the row: up and back, charged", 1, 299, 166, 100, 300, 299, 166, 4, 1},
    {"on the row beside the target spends nothing", 1, 299, 164, 100, 300, 299, 164, 0, 1},
    {"a down step is not charged", 1, 299, 160, 100, 300, 299, 164, 0, 1},
    {"only right is charged at row 164", 1, 200, 164, 100, 300, 204, 164, 4, 1},
    {"chase from above lands past the row", 0, 300, 298, 300, 300, 300, 302, 0, 1},
    {"no step left at x 0", 0, 0, 300, -50, 300, 0, 300, 0, 1},
    {"no step right at GetMaxX", 0, 639, 300, 700, 300, 639, 300, 0, 1},
    {"no step down at GetMaxY", 0, 300, 479, 300, 600, 300, 479, 0, 2},
    {"no step up at row 164", 0, 300, 164, 300, 100, 300, 164, 0, 2},
    {"comes to rest below the human's lowest row", 0, 300, 412, 300, 415, 300, 416, 0, 1},
    {"and stays there", 0, 300, 416, 300, 415, 300, 416, 0, 1},
};

class CpuMoves : public PlayTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(CpuMoves, OneStepPerAxisTowardTheTarget) {
  const MoveCase& c = GetParam();
  auto& m = MatchState;
  m.BallOwner = c.owner;
  m.CpuX = c.cpuX;
  m.CpuY = c.cpuY;
  m.HumanX = c.humanX;
  m.HumanY = c.humanY;
  m.CpuShotBudget = 100;
  m.JustReset = 1;
  CpuTurn();
  EXPECT_EQ(m.CpuStep, 4) << c.name;
  EXPECT_EQ(m.CpuX, c.wantX) << c.name;
  EXPECT_EQ(m.CpuY, c.wantY) << c.name;
  EXPECT_EQ(m.CpuShotBudget, 100 - c.spent) << c.name;
  EXPECT_EQ(m.CpuPose, c.pose) << c.name;
  EXPECT_EQ(m.JustReset, 0) << c.name;
  EXPECT_EQ(m.CpuTargetX, c.owner == 1 ? 299 : c.humanX) << c.name;
  EXPECT_EQ(m.CpuTargetY, c.owner == 1 ? 164 : c.humanY) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Moves, CpuMoves, ::testing::ValuesIn(kMoves));

// Skill sets the step: Speed - RandomBelow(CpuSkill); at Easy and Slow a step of 0 moves and spends nothing.
TEST_F(PlayTest, CpuStepBySkill) {
  auto& m = MatchState;
  m.Speed = 2;
  m.CpuSkill = 3;
  m.BallOwner = 1;
  bool seen[3] = {false, false, false};
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    m.CpuX = 100;
    m.CpuY = 300;
    m.CpuStep = 2;
    m.CpuShotBudget = 100;
    const int want = 2 - PeekBelow(3, seed);
    CpuTurn();
    ASSERT_EQ(m.CpuStep, want);
    seen[want] = true;
    EXPECT_EQ(m.CpuX, 100 + want);
    EXPECT_EQ(m.CpuY, 300 - want);
    EXPECT_EQ(m.CpuShotBudget, 100 - 2 * want);
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

// The shot decision comes before the step and uses the previous tick's step.
TEST_F(PlayTest, CpuShootsWhenTheBudgetIsBelowThePreviousStep) {
  auto& m = MatchState;
  struct {
    std::uint8_t owner;
    std::int16_t budget, step;
    bool shoots;
  } rows[] = {{1, 3, 4, true}, {1, 4, 4, false}, {1, -7, 0, true}, {1, 0, 0, false}, {0, -50, 4, false}};
  for (const auto& r : rows) {
    m.BallOwner = r.owner;
    Place(300, 300, 150, 250);
    m.CpuShotBudget = r.budget;
    m.CpuStep = r.step;
    m.JustReset = 0;
    const FlightResult want = PlotFlight(150, 250);
    ShotSeen shot(*host);
    CpuTurn();
    EXPECT_EQ(m.JustReset, r.shoots ? 1 : 0) << r.budget << " " << r.step;
    const FlightResult seen = shot.Flight();
    if (r.shoots) {
      EXPECT_EQ(seen.EndX, want.EndX);
      EXPECT_EQ(seen.EndY, want.EndY);
      EXPECT_EQ(seen.Steps, want.Steps);
      EXPECT_EQ(m.CpuStep, r.step);  // no new step was drawn
      EXPECT_EQ(m.CpuY, 415);        // both stand on their restart spots
    } else {
      EXPECT_NE(m.CpuY, 415);
      EXPECT_EQ(seen.Steps, -1);  // no shot line in the trace
    }
  }
}

// With the ball the computer keeps it on its side away from the human, on its left when level.
TEST_F(PlayTest, CpuBallSide) {
  auto& m = MatchState;
  struct {
    std::uint8_t owner;
    std::int16_t humanX, want;
  } rows[] = {{1, 50, 36}, {1, 500, -22}, {1, 104, -22}, {0, 50, 9}};
  for (const auto& r : rows) {
    m.BallOwner = r.owner;
    m.CpuX = 100;
    m.CpuY = 164;
    m.HumanX = r.humanX;
    m.BallOffsetX = 9;
    CpuTurn();
    // The computer stepped first; the side is judged from where it ended.
    EXPECT_EQ(m.BallOffsetX, r.want) << r.humanX;
  }
}
}  // namespace
