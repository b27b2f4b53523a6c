// The court left clean where the players overlap: when one is pushed or hops away from the other, the
// one drawn after him gets the court in his save-under where they overlapped, so that taking him off
// later pastes back no piece of a figure that is no longer there. At each speed, in both drawing orders.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "gfx/screen_picture.h"
#include "gfx/sprites.h"
#include "host/png_capture.h"
#include "play/contact.h"
#include "play/outcome.h"
#include "play/shot.h"
#include "support/test_match_fixture.h"

namespace {
struct CleanCase {
  std::int16_t speed;
  bool hop;                // the computer hops off the human at the left wall; else the human is pushed left
  bool humanFirst;         // the human drawn, then the computer over him; else the other way round
  std::int16_t cpuDy = 0;  // the computer this much lower than the human (they overlap in fewer rows)
};

void PrintTo(const CleanCase& c, std::ostream* os) {
  *os << "speed " << c.speed << (c.hop ? ", a hop" : ", a push")
      << (c.humanFirst ? ", the computer drawn over the human" : ", the human drawn over the computer") << ", "
      << c.cpuDy << " lower";
}

class CourtClean : public PlayTest, public ::testing::WithParamInterface<CleanCase> {};

TEST_P(CourtClean, AfterTheContactBothPlayersComeOffLeavingTheCourt) {
  const CleanCase& c = GetParam();
  auto& m = MatchState;
  m.Speed = c.speed;
  m.BallOwner = 0;  // the human holds the ball: the computer steals it and they are moved apart
  LoadScreenPicture("court.scn");
  ImageHandle court(ImageSize(0, 0, 639, 479), 0);
  GetImage(0, 0, 639, 479, court);
  // One column of overlap where they touch (two at Slow, where one column is not yet a touch).
  const std::int16_t apart = I16(std::min(31, 26 + 2 * c.speed));
  const std::int16_t humanX = c.hop ? I16(2 * c.speed + 19) : 300;
  m.HumanX = humanX;
  m.HumanY = 300;
  m.CpuY = I16(300 + c.cpuDy);
  m.CpuX = I16(humanX + apart);
  // The ball is off the court: its save-under holds the court where the separation pastes it.
  m.BallX = I16(humanX + 36);
  m.BallY = I16(m.HumanY + 32);
  Capture(m.BallUnder, m.BallX, m.BallY, 20, 20);
  if (c.humanFirst) {
    DrawSprite(m.HumanX, m.HumanY, m.HumanUnder, m.HumanMask, m.HumanFrame[2]);
    DrawSprite(m.CpuX, m.CpuY, m.CpuUnder, m.CpuMask, m.CpuFrame[1]);
  } else {
    DrawSprite(m.CpuX, m.CpuY, m.CpuUnder, m.CpuMask, m.CpuFrame[1]);
    DrawSprite(m.HumanX, m.HumanY, m.HumanUnder, m.HumanMask, m.HumanFrame[2]);
  }
  ASSERT_TRUE(PlayersTouch());
  CheckContact();
  ASSERT_EQ(m.BallOwner, 1);
  EXPECT_EQ(m.HumanX == humanX, c.hop) << "the wrong player moved";
  // The next tick takes the computer off first, then the human: the court is all that is left.
  EraseSprite(m.CpuX, m.CpuY, m.CpuUnder);
  EraseSprite(m.HumanX, m.HumanY, m.HumanUnder);
  ImageHandle now(court.size(), 0);
  GetImage(0, 0, 639, 479, now);
  int wrong = 0;
  for (std::size_t i = 4; i < court.size(); ++i) wrong += now[i] != court[i] ? 1 : 0;
  EXPECT_EQ(wrong, 0) << "pixels left behind on the court";
  if (c.speed == 4 && !c.hop && c.humanFirst) WriteVisiblePng(ArtifactPath("court_clean_after_push.png"));
}

INSTANTIATE_TEST_SUITE_P(Speeds, CourtClean,
                         ::testing::Values(CleanCase{2, false, true}, CleanCase{4, false, true},
                                           CleanCase{6, false, true}, CleanCase{2, true, true},
                                           CleanCase{4, true, true}, CleanCase{6, true, true},
                                           CleanCase{2, false, false}, CleanCase{4, false, false},
                                           CleanCase{6, false, false}, CleanCase{2, true, false},
                                           CleanCase{4, true, false}, CleanCase{6, true, false}));

// At different depths the overlap is a corner of rows, above or below: the court goes into the later
// figure's save-under at its own rows, not the erased one's.
INSTANTIATE_TEST_SUITE_P(Depths, CourtClean,
                         ::testing::Values(CleanCase{4, false, true, 20}, CleanCase{4, false, true, -40},
                                           CleanCase{4, false, false, 20}, CleanCase{4, false, false, -40},
                                           CleanCase{2, true, true, 50}, CleanCase{6, true, true, -20},
                                           CleanCase{2, true, false, -50}, CleanCase{6, true, false, 20}));

// The restart after a shot takes both players off before it puts them on their spots: where they overlapped
// when the shot left, the court is all that stays, whoever shot, level or at different depths, after a
// basket and after "Out of Bounds" (which paints the court afresh first).
struct RestartCleanCase {
  std::uint8_t shooter;  // BallOwner: 0 the human, 1 the computer
  std::int16_t cpuDy;    // the computer this much lower than the human
  bool made;
};

void PrintTo(const RestartCleanCase& c, std::ostream* os) {
  *os << (c.shooter == 0 ? "the human shoots" : "the computer shoots") << ", the computer " << c.cpuDy << " lower"
      << (c.made ? ", a basket" : ", out of bounds");
}

class RestartClean : public PlayTest, public ::testing::WithParamInterface<RestartCleanCase> {};

TEST_P(RestartClean, WhereThePlayersOverlappedOnlyTheCourtStays) {
  const RestartCleanCase& c = GetParam();
  auto& m = MatchState;
  m.BallOwner = c.shooter;
  LoadScreenPicture("court.scn");
  ImageHandle court(ImageSize(0, 0, 639, 479), 0);
  GetImage(0, 0, 639, 479, court);
  // The ball waits off to the side, on the bare court.
  m.BallX = 100;
  m.BallY = 200;
  Capture(m.BallUnder, m.BallX, m.BallY, 20, 20);
  // The computer stands half over the human, 20 columns to his right.
  m.HumanX = 280;
  m.HumanY = 320;
  m.CpuX = 300;
  m.CpuY = I16(320 + c.cpuDy);
  DrawSprite(m.HumanX, m.HumanY, m.HumanUnder, m.HumanMask, m.HumanFrame[2]);
  DrawSprite(m.CpuX, m.CpuY, m.CpuUnder, m.CpuMask, m.CpuFrame[1]);
  // As in his turn, the shooter comes off before the shot draws him again, facing the hoop.
  const std::int16_t x = c.shooter == 0 ? m.HumanX : m.CpuX, y = c.shooter == 0 ? m.HumanY : m.CpuY;
  EraseSprite(x, y, c.shooter == 0 ? m.HumanUnder : m.CpuUnder);
  const int n = ShotOutcomes(x, y);
  SeedRandomWith(SeedForRoll(static_cast<std::uint16_t>(n), c.made ? 0 : n - 1));
  ShootBall(x, y);
  ASSERT_EQ(m.HumanScore + m.CpuScore, c.made ? 2 : 0) << "not the outcome the case wants";
  ASSERT_EQ(m.HumanY, 415) << "the restart did not come";
  // Every pixel of the two old figures' places is the court's again (the restart spots lie below them).
  int wrong = 0;
  for (int row = std::min(320, 320 + c.cpuDy); row < std::max(320, 320 + c.cpuDy) + 64; ++row)
    for (int col = 280; col < 332; ++col)
      wrong += GetPixel(I16(col), I16(row)) != court[static_cast<std::size_t>(4 + row * 640 + col)] ? 1 : 0;
  EXPECT_EQ(wrong, 0) << "pixels of a figure left on the court";
  if (c.shooter == 1 && c.cpuDy == 0 && c.made) WriteVisiblePng(ArtifactPath("court_clean_after_restart.png"));
}

INSTANTIATE_TEST_SUITE_P(Overlaps, RestartClean,
                         ::testing::Values(RestartCleanCase{0, 0, true}, RestartCleanCase{1, 0, true},
                                           RestartCleanCase{0, 30, true}, RestartCleanCase{1, 30, true},
                                           RestartCleanCase{1, -30, true}, RestartCleanCase{0, 0, false},
                                           RestartCleanCase{1, 0, false}, RestartCleanCase{1, 30, false}));
}  // namespace
