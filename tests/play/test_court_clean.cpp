// The court left clean where the players overlap: when one is pushed or hops away from the other, the
// one drawn after him gets the court in his save-under where they overlapped, so that taking him off
// later pastes back no piece of a figure that is no longer there. At each speed, in both drawing orders.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "gfx/screen_picture.h"
#include "gfx/sprites.h"
#include "host/png_capture.h"
#include "play/contact.h"
#include "support/test_match_fixture.h"

namespace {
struct CleanCase {
  std::int16_t speed;
  bool hop;         // the computer hops off the human at the left wall; else the human is pushed left
  bool humanFirst;  // the human drawn, then the computer over him; else the other way round
};

void PrintTo(const CleanCase& c, std::ostream* os) {
  *os << "speed " << c.speed << (c.hop ? ", a hop" : ", a push")
      << (c.humanFirst ? ", the computer drawn over the human" : ", the human drawn over the computer");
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
  m.HumanY = m.CpuY = 300;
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
}  // namespace
