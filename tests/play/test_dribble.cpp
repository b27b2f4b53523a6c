// The dribble: half a bounce beside the holder per tick, six waits of 25 ms, and the skipped erase.
#include <gtest/gtest.h>

#include "play/dribble.h"
#include "support/test_match_fixture.h"

namespace {
struct DribbleCase {
  std::uint8_t owner;
  std::int16_t offset;
};

class DribbleRows : public PlayTest, public ::testing::WithParamInterface<DribbleCase> {};

// Two dribbles in a row make one bounce: rows 32..44 going down, then 45..33 going up.
TEST_P(DribbleRows, TwoTicksMakeOneBounce) {
  const DribbleCase& c = GetParam();
  auto& m = MatchState;
  m.BallOwner = c.owner;
  m.BallOffsetX = c.offset;
  m.BounceUp = 0;
  const std::int16_t holderX = c.owner == 0 ? m.HumanX : m.CpuX;
  const std::int16_t holderY = c.owner == 0 ? m.HumanY : m.CpuY;
  for (int tick = 0; tick < 2; ++tick) {
    host->waits.clear();
    const std::uint32_t before = GameClockMs();
    DribbleBall(m.BallX, m.BallY);
    EXPECT_EQ(GameClockMs() - before, 150u);
    ASSERT_EQ(host->waits.size(), 6u);
    const int start = tick == 0 ? 32 : 45;
    const int dir = tick == 0 ? 2 : -2;
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(host->waits[static_cast<std::size_t>(i)].until - host->waits[static_cast<std::size_t>(i)].from, 25u);
      EXPECT_EQ(host->waits[static_cast<std::size_t>(i)].ballY, holderY + start + dir * i) << tick << " " << i;
    }
    EXPECT_EQ(m.BallY, holderY + start + dir * 6);
    EXPECT_EQ(m.BallX, holderX + c.offset);
    EXPECT_EQ(m.BounceUp, tick == 0 ? 1 : 0);
    // The ball is left drawn where it ended.
    EXPECT_GT(LitPixels(m.BallX, m.BallY, 20, 20), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Holders, DribbleRows,
                         ::testing::Values(DribbleCase{0, 36}, DribbleCase{0, -22}, DribbleCase{1, 36},
                                           DribbleCase{1, -22}));

struct EraseCase {
  std::uint8_t justReset, pushedBack;
  bool erased;
};

class DribbleErase : public PlayTest, public ::testing::WithParamInterface<EraseCase> {};

// After a shot or a push-back the ball is already off the screen: the old spot is not restored.
TEST_P(DribbleErase, FirstEraseOnlyWhenTheBallIsStillThere) {
  const EraseCase& c = GetParam();
  auto& m = MatchState;
  // What the save-under holds: a patch of colour 9, to see whether it is pasted back at (100, 200).
  SetFillStyle(1, 9);
  Bar(100, 200, 119, 219);
  Capture(m.BallUnder, 100, 200, 20, 20);
  SetFillStyle(1, 0);
  Bar(100, 200, 119, 219);
  m.BallX = 100;
  m.BallY = 200;
  m.BallOwner = 0;
  m.BallOffsetX = 36;
  m.JustReset = c.justReset;
  m.PushedBack = c.pushedBack;
  DribbleBall(m.BallX, m.BallY);
  EXPECT_EQ(GetPixel(110, 210), c.erased ? 9 : 0);
  EXPECT_EQ(m.PushedBack, 0);
  EXPECT_EQ(m.JustReset, c.justReset);  // the computer's next turn clears it, not the dribble
}

INSTANTIATE_TEST_SUITE_P(Flags, DribbleErase,
                         ::testing::Values(EraseCase{0, 0, true}, EraseCase{1, 0, false}, EraseCase{0, 1, false},
                                           EraseCase{1, 1, false}));
}  // namespace

namespace {
// A holder resting below the human's lowest row: the ball's area reaches past the last screen row and
// only the rows on the screen are drawn; the rows above are restored as they were.
TEST_F(PlayTest, DribbleBelowTheLastRow) {
  auto& m = MatchState;
  m.BallOwner = 1;
  m.BallOffsetX = -22;
  Place(100, 300, 300, 419);
  for (int tick = 0; tick < 4; ++tick) DribbleBall(m.BallX, m.BallY);
  EXPECT_EQ(m.BallX, 278);
  EXPECT_EQ(m.BallY, 419 + 33);
  EXPECT_GT(LitPixels(278, 452, 20, 28), 0);
  // Taken off again, it leaves the cleared floor beside the computer as it was.
  EraseBall(m.BallX, m.BallY);
  EXPECT_EQ(LitPixels(278, 440, 20, 40), 0);
}
}  // namespace
