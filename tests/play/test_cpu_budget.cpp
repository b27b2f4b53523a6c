// The shot-budget rule: two draws over the distances to (311, 164), halved while the human leads by more than 5.
#include <gtest/gtest.h>

#include <cstdlib>

#include "machine/random.h"
#include "play/cpu.h"
#include "state/match_state.h"

namespace {
struct BudgetCase {
  std::int16_t cpuX, cpuY, humanScore, cpuScore;
  bool halved;
};

const BudgetCase kBudgets[] = {
    {219, 415, 0, 0, false},  {409, 415, 10, 5, false}, {409, 415, 11, 5, true}, {219, 415, 20, 0, true},
    {100, 200, 5, 11, false}, {311, 300, 6, 0, true},   {500, 170, 7, 2, false}, {120, 150, 0, 0, false},
};

class BudgetRule : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(BudgetRule, DrawsVerticalThenHorizontalAndHalvesOnALeadOf6) {
  const BudgetCase& c = GetParam();
  ResetMatchStateForTest();
  auto& m = MatchState;
  m.CpuX = c.cpuX;
  m.CpuY = c.cpuY;
  m.HumanScore = c.humanScore;
  m.CpuScore = c.cpuScore;
  for (std::uint32_t seed : {3u, 99u, 12345u}) {
    SeedRandomWith(seed);
    const int a = RandomBelow(static_cast<std::uint16_t>(std::abs(c.cpuY - 164)));
    const int b = RandomBelow(static_cast<std::uint16_t>(std::abs(c.cpuX - 311)));
    const std::uint32_t after = RandomState();
    SeedRandomWith(seed);
    SetCpuShotBudget();
    EXPECT_EQ(m.CpuShotBudget, c.halved ? (a + b) / 2 : a + b) << seed;
    EXPECT_EQ(RandomState(), after);  // exactly two draws
  }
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
