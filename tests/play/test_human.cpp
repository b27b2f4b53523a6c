// The human's turn: arrows, bounds, pose, the ball's side, and the shot from the unbounded position.
#include <gtest/gtest.h>

#include "machine/numbers.h"
#include "play/human.h"
#include "play/shot.h"
#include "support/test_match_fixture.h"
#include "support/test_shot_seen.h"

namespace {
struct KeyCase {
  const char* name;
  bool up, down, left, right, enter;
  std::uint8_t owner;
  int stepsX, stepsY;  // in units of this call's step
  std::uint8_t pose;
  bool result;
};

const KeyCase kKeys[] = {
    {"none", false, false, false, false, false, 0, 0, 0, 2, false},
    {"up", true, false, false, false, false, 0, 0, -1, 2, true},
    {"down with ball", false, true, false, false, false, 0, 0, 1, 2, true},
    {"down on defence", false, true, false, false, false, 1, 0, 1, 1, true},
    {"left", false, false, true, false, false, 0, -1, 0, 2, true},
    {"right", false, false, false, true, false, 1, 1, 0, 2, true},
    {"up and down on defence", true, true, false, false, false, 1, 0, 0, 1, true},
    {"left and right", false, false, true, true, false, 0, 0, 0, 2, true},
    {"diagonal", true, false, false, true, false, 0, 1, -1, 2, true},
    {"enter on defence", false, false, false, false, true, 1, 0, 0, 2, true},
};

class HumanKeys : public PlayTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(HumanKeys, MovesOneStepPerHeldAxis) {
  const KeyCase& c = GetParam();
  auto& m = MatchState;
  m.BallOwner = c.owner;
  m.HumanPose = 1;
  KeyDown[ScanUp] = c.up;
  KeyDown[ScanDown] = c.down;
  KeyDown[ScanLeft] = c.left;
  KeyDown[ScanRight] = c.right;
  KeyHit[ScanEnter] = c.enter;
  const int step = m.Speed - PeekBelow(2, 77);
  const int lit = LitPixels(300, 300, 32, 64);
  ASSERT_GT(lit, 0);
  EXPECT_EQ(HumanTurn(), c.result) << c.name;
  EXPECT_EQ(m.HumanX, 300 + c.stepsX * step) << c.name;
  EXPECT_EQ(m.HumanY, 300 + c.stepsY * step) << c.name;
  EXPECT_EQ(m.HumanPose, c.pose) << c.name;
  // Erased only when a key was active; the caller draws him again.
  EXPECT_EQ(LitPixels(300, 300, 32, 64), c.result ? 0 : lit) << c.name;
  // A shoot press on defence stays latched and starts no shot.
  EXPECT_EQ(KeyHit[ScanEnter], c.enter ? 1 : 0) << c.name;
  EXPECT_EQ(m.JustReset, 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Keys, HumanKeys, ::testing::ValuesIn(kKeys));

// The step is Speed or Speed - 1, drawn on every call, keys or none.
TEST_F(PlayTest, HumanStepIsSpeedOrOneLessAndAlwaysDrawn) {
  auto& m = MatchState;
  for (std::int16_t speed : {I16(2), I16(4), I16(6)}) {
    m.Speed = speed;
    bool seen[2] = {false, false};
    for (int i = 0; i < 40; ++i) {
      m.HumanX = 300;
      KeyDown[ScanRight] = 1;
      HumanTurn();
      const int step = m.HumanX - 300;
      ASSERT_TRUE(step == speed || step == speed - 1) << step;
      seen[speed - step] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
  }
  KeyDown[ScanRight] = 0;
  const std::uint32_t before = RandomState();
  EXPECT_FALSE(HumanTurn());
  EXPECT_NE(RandomState(), before);
}

// The bounds of the floor are in test_player_bounds.cpp, one table for both players.

// The ball goes to his side away from the computer, on the left when level; only while he holds it.
TEST_F(PlayTest, HumanBallSide) {
  auto& m = MatchState;
  struct {
    std::uint8_t owner;
    std::int16_t cpuX;
    std::int16_t want;
  } rows[] = {{0, 100, 36}, {0, 400, -22}, {0, 300, -22}, {1, 100, 5}};
  for (const auto& r : rows) {
    m.BallOwner = r.owner;
    m.CpuX = r.cpuX;
    m.BallOffsetX = 5;
    HumanTurn();
    EXPECT_EQ(m.BallOffsetX, r.want) << int(r.owner) << " " << r.cpuX;
  }
}

// Enter with Left held at the left bound: the shot leaves from up to a step outside the bound.
TEST_F(PlayTest, HumanShootsFromTheUnboundedPosition) {
  auto& m = MatchState;
  m.BallOwner = 0;
  Place(24, 300, 400, 415);
  KeyDown[ScanLeft] = 1;
  KeyHit[ScanEnter] = 1;
  const int step = m.Speed - PeekBelow(2, 5);
  ShotSeen shot(*host);
  EXPECT_TRUE(HumanTurn());
  const FlightResult want = PlotFlight(I16(24 - step), 300);
  const FlightResult seen = shot.Flight();
  EXPECT_EQ(seen.EndX, want.EndX);
  EXPECT_EQ(seen.EndY, want.EndY);
  EXPECT_EQ(seen.Steps, want.Steps);
  EXPECT_EQ(m.JustReset, 1);
  EXPECT_EQ(KeyHit[ScanEnter], 0);  // the press was used up
  // The restart spot is inside the bounds.
  EXPECT_EQ(m.HumanY, 415);
  EXPECT_TRUE(m.HumanX == 219 || m.HumanX == 409);
}
}  // namespace

namespace {
// Enter with Down held at the bottom bound: the shot leaves from up to a step below the lowest row, the
// shooter's frame partly below the screen, and play restarts on the court.
TEST_F(PlayTest, HumanShootsFromBelowTheBottomBound) {
  auto& m = MatchState;
  m.Speed = 6;
  m.BallOwner = 0;
  Place(300, 415, 100, 300);
  KeyDown[ScanDown] = 1;
  KeyHit[ScanCtrl] = 1;
  const int step = m.Speed - PeekBelow(2, 9);
  ShotSeen shot(*host);
  EXPECT_TRUE(HumanTurn());
  const FlightResult want = PlotFlight(300, I16(415 + step));
  const FlightResult seen = shot.Flight();
  EXPECT_EQ(seen.EndX, want.EndX);
  EXPECT_EQ(seen.EndY, want.EndY);
  EXPECT_EQ(seen.Steps, want.Steps);
  EXPECT_EQ(m.HumanY, 415);
  EXPECT_EQ(m.JustReset, 1);
}
}  // namespace

namespace {
// Keys hit while a shot flies (Esc included) are dropped when it is over, so they neither shoot again
// nor end the match.
TEST_F(PlayTest, KeysHitDuringAShotAreDropped) {
  auto& m = MatchState;
  m.BallOwner = 0;
  Place(300, 300, 100, 300);
  int waits = 0;
  host->onWait = [&](std::uint32_t, std::uint32_t) {
    // As the keyboard interrupt would, in the middle of the flight: Esc and Enter, pressed and released.
    if (++waits == 20) {
      KeyboardHandler(ScanEsc);
      KeyboardHandler(ScanEsc | 0x80);
      KeyboardHandler(ScanEnter);
      KeyboardHandler(ScanEnter | 0x80);
    }
  };
  KeyHit[ScanEnter] = 1;
  EXPECT_TRUE(HumanTurn());
  host->onWait = nullptr;
  ASSERT_GT(waits, 20);
  EXPECT_EQ(m.JustReset, 1);
  EXPECT_EQ(KeyHit[ScanEsc], 0);
  EXPECT_EQ(KeyHit[ScanEnter], 0);
}
}  // namespace
