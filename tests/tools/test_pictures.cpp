// The pictures the build draws: court.scn agrees with every place the match draws on or tests, and
// both pictures are looked at as PNGs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gfx/screen_picture.h"
#include "gfx/sprites.h"
#include "host/png_capture.h"
#include "machine/graph.h"
#include "machine/numbers.h"
#include "play/court.h"
#include "play/court_geometry.h"
#include "state/match_state.h"
#include "support/test_support.h"

namespace {

// The shooter's position counts three points here (the test is on the sprite's top-left corner).
bool InThreeZone(int x, int y) {
  return std::abs(x - 310) + y > 550 || y > ThreeStripBound || (y < 202 && (x < 30 || x > GetMaxX() - 80));
}

// The pixels a text sets when drawn at (x, y) in the style the caller set, found on the scratch page.
std::vector<std::pair<int, int>> Ink(int x, int y, const std::string& text) {
  SetActivePage(1);
  ClearDevice();
  SetColor(15);
  OutTextXY(I16(x), I16(y), text);
  std::vector<std::pair<int, int>> ink;
  const std::uint8_t* page = PagePixels(1);
  for (int row = 0; row < ScreenHeight(); ++row) {
    for (int col = 0; col < ScreenWidth; ++col) {
      if (page[row * ScreenWidth + col] != 0) ink.emplace_back(col, row);
    }
  }
  SetActivePage(0);
  return ink;
}

class CourtPicture : public ::testing::Test {
 protected:
  std::vector<std::uint8_t> court;
  void SetUp() override {
    ASSERT_EQ(chdir(RIMBLAZE_BUILD_DIR), 0);
    StartHeadless();
    LoadScreenPicture("court.scn");
    const std::uint8_t* p = PagePixels(0);
    court.assign(p, p + ScreenWidth * PageRows);
  }
  void TearDown() override { StopHeadless(); }
  int At(int x, int y) const { return court[static_cast<std::size_t>(y * ScreenWidth + x)]; }
};

}  // namespace

TEST(PictureFiles, AreFullWidthStripsOfSixtyFourLines) {
  for (const char* name : {"court.scn", "dunk.scn"}) {
    std::ifstream in(std::string(RIMBLAZE_BUILD_DIR) + "/" + name, std::ios::binary);
    ASSERT_TRUE(in) << name;
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    std::size_t at = 4;
    int records = 0;
    while (at + 2 <= bytes.size()) {
      const std::size_t n = bytes[at] + 256u * bytes[at + 1];
      const int height = records < 7 ? 64 : 32;
      ASSERT_EQ(n, 4u + 640u * static_cast<unsigned>(height)) << name << " record " << records;
      ASSERT_EQ(bytes[at + 2] + 256 * bytes[at + 3], 639);
      ASSERT_EQ(bytes[at + 4] + 256 * bytes[at + 5], height - 1);
      at += 2 + n;
      ++records;
    }
    EXPECT_EQ(at, bytes.size()) << name;
    EXPECT_EQ(records, 8) << name;
  }
}

TEST_F(CourtPicture, ScorePanelsHoldEveryScoreInTheirColour) {
  SetTextJustify(0, 1);
  SetUserCharSize(5, 6, 5, 6);
  SetTextStyle(3, 0, 0);
  struct Panel {
    int x, colour;
  };
  for (Panel p : {Panel{62, 10}, Panel{524, 12}}) {
    for (int score = 0; score <= 202; ++score) {
      for (auto [x, y] : Ink(p.x, 37, IntToStr(score))) {
        ASSERT_EQ(At(x, y), p.colour) << "score " << score << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(CourtPicture, ThreeIsDrawnOnBlackAndTheNamesShow) {
  SetTextJustify(1, 2);
  SetUserCharSize(5, 6, 5, 6);
  SetTextStyle(1, 0, 0);
  for (int x : {170, 470}) {
    for (auto [px, py] : Ink(x, 20, "Three!")) ASSERT_EQ(At(px, py), 0) << px << "," << py;
  }
  SetTextJustify(0, 1);
  SetUserCharSize(5, 8, 5, 8);
  SetTextStyle(1, 0, 0);
  for (auto [px, py] : Ink(61, 11, "WWWWWW")) ASSERT_NE(At(px, py), 10) << px << "," << py;
  for (auto [px, py] : Ink(525, 11, "CPU")) ASSERT_NE(At(px, py), 12) << px << "," << py;
  SetTextStyle(3, 0, 3);
  for (auto [px, py] : Ink(20, 456, "00")) ASSERT_NE(At(px, py), 15) << px << "," << py;
}

TEST_F(CourtPicture, ThreePointLineLiesUnderTheFeetWhereTheZoneFlips) {
  // Every place a human can stand, with its neighbours one pixel right and one pixel down.
  int flips = 0;
  for (int y = FloorTop; y <= GetMaxY() - 64; ++y) {
    for (int x = 22; x <= GetMaxX() - 53; ++x) {
      const bool here = InThreeZone(x, y);
      for (auto [nx, ny] : {std::pair{x + 1, y}, std::pair{x, y + 1}}) {
        if (nx > GetMaxX() - 53 || ny > GetMaxY() - 64 || InThreeZone(nx, ny) == here) continue;
        ++flips;
        // The line covers the feet on both sides of the flip, so a player sees which side he is on.
        const bool painted = At(x + 16, y + 63) == CourtLineColour && At(nx + 16, ny + 63) == CourtLineColour;
        ASSERT_TRUE(painted) << "zone flips between " << x << "," << y << " and " << nx << "," << ny;
      }
    }
  }
  EXPECT_GT(flips, 500);
}

TEST_F(CourtPicture, BasketSitsWhereTheScoredBallDrops) {
  // The ball (17 wide at x 312) passes inside the rim's ends; the rim is in the rows it drops through.
  const int left = RimCentreX - RimHalfWidth, right = RimCentreX + RimHalfWidth;
  EXPECT_LT(left, 312);
  EXPECT_GT(right, 312 + 16);
  EXPECT_GE(RimY, 61 + 16);
  EXPECT_LE(RimY, 90);
  EXPECT_EQ(At(left, RimY), 12);
  EXPECT_EQ(At(right, RimY), 12);
  // The net hangs below the rim within the drop's column, the backboard stands above it.
  int net = 0;
  for (int y = RimY + 4; y <= NetBottomY; ++y) {
    for (int x = 312; x <= 328; ++x) net += At(x, y) == 15 ? 1 : 0;
  }
  EXPECT_GT(net, 30);
  // The board's white frame stands above the rim, around the glass the scored ball drops over.
  EXPECT_EQ(At(RimCentreX, BackboardTop + 2), 15);
  EXPECT_EQ(At(BackboardLeft + 2, RimY - 40), 15);
  EXPECT_EQ(At(BackboardRight - 2, RimY - 40), 15);
  EXPECT_LT(BackboardTop, 61);
  EXPECT_GT(BackboardBottom, RimY);
}

TEST_F(CourtPicture, FloorIsWoodFromTheTopOfThePlayingArea) {
  // Above the floor the crowd, from the top of the playing area down wood, paint and lines: the light
  // wood (yellow flecked with light magenta), its dark grey seams and brown grain, the teal lane and
  // apron, the white lines, the grey stanchion and pad and the net's shadow.
  int wood = 0, total = 0;
  for (int y = FloorTop + 1; y <= GetMaxY(); ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      const int c = At(x, y);
      ASSERT_TRUE(c == Colour::Yellow || c == Colour::LightMagenta || c == Colour::DarkGrey || c == Colour::Brown ||
                  c == Colour::Cyan || c == CourtLineColour || c == Colour::LightGrey || c == Colour::Black)
          << c << " at " << x << "," << y;
      wood += (c == Colour::Yellow || c == Colour::LightMagenta) ? 1 : 0;
      ++total;
    }
  }
  EXPECT_GT(wood, total / 2);
}

TEST(Pictures, LookAtTheCourtWithPlayersAndBallAndTheSplash) {
  ASSERT_EQ(chdir(RIMBLAZE_BUILD_DIR), 0);
  StartHeadless();
  BuildAllSprites();
  MatchState.Speed = 4;
  MatchState.SoundOn = 0;
  MatchState.PlayerName = "ALICE";
  SetUpCourt();
  DrawBall(MatchState.BallX, MatchState.BallY);
  EXPECT_TRUE(WriteVisiblePng(ArtifactPath("court_start.png")));
  // The biggest score and "Three!" on the court, as a shot outcome would show them.
  MatchState.HumanScore = 202;
  LoadScreenPicture("court.scn");
  DrawScoreboard();
  SetTextJustify(1, 2);
  SetUserCharSize(5, 6, 5, 6);
  SetTextStyle(1, 0, 0);
  SetColor(15);
  OutTextXY(170, 20, "Three!");
  DrawSprite(299, 164, MatchState.CpuUnder, MatchState.CpuMask, MatchState.CpuFrame[2]);
  PutImage(312, 75, MatchState.BallImage, XORPut);
  EXPECT_TRUE(WriteVisiblePng(ArtifactPath("court_scoring.png")));
  LoadScreenPicture("dunk.scn");
  EXPECT_TRUE(WriteVisiblePng(ArtifactPath("dunk.png")));
  StopHeadless();
}
