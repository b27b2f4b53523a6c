// The shot-budget rule: two draws over the distances to (311, 164), halved while the human leads by more than 5.
#include <gtest/gtest.h>

#include "machine/random.h"
#include "play/cpu.h"
#include "state/match_state.h"

namespace {
struct BudgetCase {
  std::int16_t cpuX, cpuY, humanScore, cpuScore;
  std::uint32_t seed;
  std::int16_t budget;  // the two draws of that seed over the two ranges, added, halved on a lead of 6
};

// clang-format off
const BudgetCase kBudgets[] = {
    {219, 415, 0, 0, 3, 70},       // the restart spot: ranges 251 then 92, drawn 23 and 47
    {409, 415, 10, 5, 99, 42},     // a lead of 5 keeps it whole: 26 + 16
    {409, 415, 11, 5, 99, 21},     // a lead of 6 halves it: (26 + 16) / 2
    {219, 415, 20, 0, 12345, 61},  // (96 + 26) / 2
    {100, 200, 5, 11, 3, 112},     // the computer leading halves nothing: 3 + 109
    {311, 300, 6, 0, 12345, 26},   // on the centre's x the second range is 0 and draws 0: 52 / 2
    {500, 170, 7, 2, 3, 98},       // six rows below the floor's top: 0 + 98
    {120, 150, 0, 0, 99, 33},      // above the floor's top the distance counts too: 1 + 32
};
// clang-format on

class BudgetRule : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(BudgetRule, DrawsVerticalThenHorizontalAndHalvesOnALeadOf6) {
  const BudgetCase& c = GetParam();
  ResetMatchStateForTest();
  auto& m = MatchState;
  m.CpuX = c.cpuX;
  m.CpuY = c.cpuY;
  m.HumanScore = c.humanScore;
  m.CpuScore = c.cpuScore;
  SeedRandomWith(c.seed);
  SetCpuShotBudget();
  EXPECT_EQ(m.CpuShotBudget, c.budget);
  // Exactly two draws: the stream then stands where two draws of any range leave it.
  SeedRandomWith(c.seed);
  RandomBelow(1000);
  RandomBelow(1000);
  const std::uint32_t afterTwo = RandomState();
  SeedRandomWith(c.seed);
  SetCpuShotBudget();
  EXPECT_EQ(RandomState(), afterTwo);
}

INSTANTIATE_TEST_SUITE_P(Rule, BudgetRule, ::testing::ValuesIn(kBudgets));

// At the reference point both ranges are 0 and the budget is 0; one pixel off, still 0.
TEST(BudgetRule, ZeroDistanceGivesZero) {
  ResetMatchStateForTest();
  auto& m = MatchState;
  SeedRandomWith(8);
  for (auto [x, y] : {std::pair<std::int16_t, std::int16_t>{311, 164}, {312, 165}, {310, 163}}) {
    m.CpuX = x;
    m.CpuY = y;
    m.CpuShotBudget = 77;
    SetCpuShotBudget();
    EXPECT_EQ(m.CpuShotBudget, 0);
  }
}

// From the restart spot the budget stays within the two ranges 0..250 and 0..91.
TEST(BudgetRule, WithinTheRangesFromTheRestartSpot) {
  ResetMatchStateForTest();
  auto& m = MatchState;
  SeedRandomWith(17);
  int highest = 0;
  for (int i = 0; i < 2000; ++i) {
    m.CpuX = 219;
    m.CpuY = 415;
    SetCpuShotBudget();
    ASSERT_GE(m.CpuShotBudget, 0);
    ASSERT_LE(m.CpuShotBudget, 250 + 91);
    highest = std::max<int>(highest, m.CpuShotBudget);
  }
  EXPECT_GT(highest, 250);
}
}  // namespace
