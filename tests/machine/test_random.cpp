// The random stream: the linear congruential generator, its range and a fixed seed.
#include <gtest/gtest.h>

#include <array>

#include "machine/random.h"

TEST(Random, FollowsTheLinearCongruentialStream) {
  SeedRandomWith(0);
  // Each call first steps the state to state * 134775813 + 1, then returns the high 32 bits of
  // state * n. The second call gives 134775814 * 100 = 13477581400, which shifted right by 32 is
  // 3.
  EXPECT_EQ(RandomBelow(10), 0);  // seed 1: 1 * 10 >> 32
  EXPECT_EQ(RandomState(), 1u);
  EXPECT_EQ(RandomBelow(100), 3);  // seed 134775814
  EXPECT_EQ(RandomState(), 134775814u);
  std::uint32_t expected = 134775814u;
  for (int i = 0; i < 1000; ++i) {
    expected = expected * 134775813u + 1u;
    // n is 0 at every 300th step, and the state must advance there too, or later values would
    // differ.
    const std::uint16_t n = static_cast<std::uint16_t>(i % 300);
    const auto want = static_cast<std::uint16_t>((static_cast<std::uint64_t>(expected) * n) >> 32);
    ASSERT_EQ(RandomBelow(n), want) << i;
  }
}

TEST(Random, ZeroGivesZeroAndValuesStayBelowN) {
  SeedRandomWith(12345);
  EXPECT_EQ(RandomBelow(0), 0);
  std::array<int, 7> counts{};
  for (int i = 0; i < 70000; ++i) {
    const auto r = RandomBelow(7);
    ASSERT_LT(r, 7);
    ++counts[r];
  }
  for (int c : counts) EXPECT_NEAR(c, 10000, 600);
}

TEST(Random, FixedSeedMakesSeedRandomRepeatable) {
  FixRandomSeed(77);
  SeedRandom();
  EXPECT_EQ(RandomState(), 77u);
}
