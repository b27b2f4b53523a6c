// What the outcome shows: the "Out of Bounds" box while its pause lasts, the court painted afresh after
// it, "Three!" over the scoreboard and the new score in the panel.
#include <gtest/gtest.h>

#include "gfx/screen_picture.h"
#include "host/png_capture.h"
#include "machine/numbers.h"
#include "play/court.h"
#include "play/outcome.h"
#include "play/shot.h"
#include "support/test_match_fixture.h"

namespace {
class OutcomeScreens : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    Court(0, 0);
  }
  // The court picture with the scoreboard at these scores; the bare picture is kept to compare with.
  void Court(std::int16_t human, std::int16_t cpu) {
    LoadScreenPicture("court.scn");
    court_.assign(PagePixels(0), PagePixels(0) + ScreenWidth * PageRows);
    MatchState.HumanScore = human;
    MatchState.CpuScore = cpu;
    DrawScoreboard();
    Place(219, 415, 409, 415);
    Capture(MatchState.BallUnder, MatchState.BallX, MatchState.BallY, 20, 20);
  }
  // Pixels that differ from the bare court inside a rectangle.
  int Changed(int x, int y, int w, int h) const {
    int n = 0;
    for (int r = y; r < y + h; ++r)
      for (int c = x; c < x + w; ++c)
        n += GetPixel(I16(c), I16(r)) != court_[static_cast<std::size_t>(r * ScreenWidth + c)] ? 1 : 0;
    return n;
  }
  std::vector<std::uint8_t> court_;
};

TEST_F(OutcomeScreens, OutOfBoundsBoxThenTheCourtRepainted) {
  auto& m = MatchState;
  m.BallOwner = 0;
  Court(7, 12);
  bool seen = false;
  host->onWait = [&](std::uint32_t from, std::uint32_t until) {
    if (until - from != 1200) return;
    seen = true;
    WriteVisiblePng(ArtifactPath("outcome_out_of_bounds.png"));
    // Black box (199, 214)-(439, 264) with a white frame (209, 221)-(429, 257) and white text inside.
    EXPECT_EQ(GetPixel(200, 215), 0);
    EXPECT_EQ(GetPixel(438, 263), 0);
    EXPECT_EQ(GetPixel(209, 240), 15);
    EXPECT_EQ(GetPixel(429, 240), 15);
    EXPECT_EQ(GetPixel(300, 221), 15);
    EXPECT_EQ(GetPixel(300, 257), 15);
    EXPECT_EQ(GetPixel(205, 240), 0);
    int white = 0;
    for (int y = 223; y < 256; ++y)
      for (int x = 212; x < 427; ++x) white += GetPixel(I16(x), I16(y)) == 15 ? 1 : 0;
    EXPECT_GT(white, 100) << "the words inside the frame";
  };
  SeedRandomWith(SeedForRoll(6, 5));
  ShootBall(219, 415);
  host->onWait = nullptr;
  EXPECT_TRUE(seen);
  WriteVisiblePng(ArtifactPath("outcome_after_miss.png"));
  // The box is gone: the court is as painted.
  EXPECT_EQ(Changed(199, 214, 241, 51), 0);
  EXPECT_EQ(m.BallOwner, 1);
  // Both scores drawn afresh: black text in the panels.
  int black = 0;
  for (int y = 25; y < 50; ++y)
    for (int x = 62; x < 100; ++x) black += GetPixel(I16(x), I16(y)) == 0 ? 1 : 0;
  EXPECT_GT(black, 10);
}

TEST_F(OutcomeScreens, ThreeShownThenRemovedAndTheScoreRedrawn) {
  auto& m = MatchState;
  m.BallOwner = 1;
  Court(0, 9);
  Place(100, 300, 219, 415);
  bool seen = false;
  int panelBefore = 0;
  host->onWait = [&](std::uint32_t from, std::uint32_t until) {
    if (until - from != 1200) return;
    seen = true;
    WriteVisiblePng(ArtifactPath("outcome_three.png"));
    int white = 0;
    for (int y = 20; y < 60; ++y)
      for (int x = 420; x < 520; ++x) white += GetPixel(I16(x), I16(y)) == 15 ? 1 : 0;
    EXPECT_GT(white, 30) << "\"Three!\" centred on x 470 from y 20";
    panelBefore = Changed(520, 20, 60, 34);
  };
  SeedRandomWith(SeedForRoll(6, 0));
  ShootBall(219, 415);
  host->onWait = nullptr;
  ASSERT_TRUE(seen);
  WriteVisiblePng(ArtifactPath("outcome_after_three.png"));
  EXPECT_EQ(m.CpuScore, 12);
  EXPECT_EQ(m.Threes[SideCpu].Made, 1);
  EXPECT_EQ(panelBefore, 0) << "the old score was removed before the pause";
  EXPECT_GT(Changed(520, 20, 60, 34), 0) << "the new score is drawn";
}
}  // namespace
