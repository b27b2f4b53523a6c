// The court as a match shows it: the colours the players and the ball are drawn in are rare on the
// floor, nothing of the computer's colours lies behind it at the hoop, and a scored ball stays red as
// it drops through the net. Pictures of the court in play are written for a person to look at.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "gfx/screen_picture.h"
#include "host/png_capture.h"
#include "machine/graph.h"
#include "play/court.h"
#include "play/court_geometry.h"
#include "play/outcome.h"
#include "support/test_match_fixture.h"

namespace {

// No sprite colour may cover more than this share of the floor a player or the ball crosses.
constexpr double MostSpriteShare = 0.03;
// A scored ball shows red (4 over the black and 12 over the dark grey it is XORed onto) on at least
// this share of its pixels in every frame; the rim and the net's white strings cross the rest.
constexpr double LeastRedShare = 0.7;
// The computer drives to this spot under the basket.
constexpr int DriveX = 299, DriveY = 164;

// The colours an image paints, black (the outline, and the see-through of the ball) and white (eyes,
// lettering, shoes, the same white as the court's lines) left out.
std::set<int> PaintedColours(const ImageHandle& image) {
  std::set<int> colours;
  for (std::size_t i = 4; i < image.size(); ++i) {
    if (image[i] != Colour::Black && image[i] != Colour::White) colours.insert(image[i]);
  }
  return colours;
}

std::set<int> SpriteColours() {
  std::set<int> all;
  const auto& m = MatchState;
  for (const ImageHandle* image : {&m.HumanFrame[1], &m.HumanFrame[2], &m.CpuFrame[1], &m.CpuFrame[2], &m.BallImage})
    for (int c : PaintedColours(*image)) all.insert(c);
  return all;
}

class CourtInPlay : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    LoadScreenPicture("court.scn");
  }
  // The share of each colour among the pixels of a rectangle of the court, corners included.
  static std::array<double, 16> Shares(int x1, int y1, int x2, int y2) {
    std::array<int, 16> count{};
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) ++count[GetPixel(I16(x), I16(y)) & 15];
    const double total = static_cast<double>((x2 - x1 + 1) * (y2 - y1 + 1));
    std::array<double, 16> share{};
    for (std::size_t c = 0; c < 16; ++c) share[c] = count[c] / total;
    return share;
  }
};

TEST_F(CourtInPlay, TheSpritesAreDrawnInTheColoursThisCourtKeepsClearOf) {
  // Skin, the human's light red and magenta, the computer's blue and green, the ball's red.
  const std::set<int> expected = {Colour::Brown, Colour::LightRed, Colour::Magenta,
                                  Colour::Blue,  Colour::Green,    Colour::Red};
  EXPECT_EQ(SpriteColours(), expected);
}

struct FloorArea {
  const char* what;
  int x1, y1, x2, y2;
};

TEST_F(CourtInPlay, SpriteColoursAreRareWherePlayersAndTheBallGo) {
  const FloorArea areas[] = {
      {"the floor a figure covers", 0, FloorTop, 639, GetMaxY()},
      {"the lane", 258, BaselineY + 1, 382, 340},
      {"the apron behind the baseline", 0, FloorTop, 639, BaselineY - 1},
      {"the court inside the baseline", 0, BaselineY, 639, GetMaxY()},
  };
  for (const FloorArea& a : areas) {
    const std::array<double, 16> share = Shares(a.x1, a.y1, a.x2, a.y2);
    for (int c : SpriteColours()) {
      EXPECT_LT(share[static_cast<std::size_t>(c)], MostSpriteShare)
          << "colour " << c << " covers " << 100 * share[static_cast<std::size_t>(c)] << " % of " << a.what;
    }
  }
}

TEST_F(CourtInPlay, NothingOfTheComputersColoursLiesBehindItAtTheHoop) {
  const std::set<int> cpu = PaintedColours(MatchState.CpuFrame[1]);
  ASSERT_TRUE(cpu.count(Colour::Blue) == 1 && cpu.count(Colour::Green) == 1);
  for (int y = DriveY; y < DriveY + 64; ++y) {
    for (int x = DriveX; x < DriveX + 32; ++x) {
      ASSERT_EQ(cpu.count(GetPixel(I16(x), I16(y))), 0u)
          << "colour " << GetPixel(I16(x), I16(y)) << " at " << x << "," << y;
    }
  }
}

TEST_F(CourtInPlay, ScoredBallStaysRedAllTheWayThroughTheNet) {
  const ImageHandle& ball = MatchState.BallImage;
  const int width = ball[0] + 256 * ball[1] + 1, height = ball[2] + 256 * ball[3] + 1;
  std::vector<double> redShare;
  host->onWait = [&](std::uint32_t, std::uint32_t) {
    // Frame k shows the ball with its top-left corner at (312, 61 + k).
    const int top = 61 + static_cast<int>(redShare.size());
    int painted = 0, red = 0;
    for (int r = 0; r < height; ++r) {
      for (int c = 0; c < width; ++c) {
        if (ball[static_cast<std::size_t>(4 + c + width * r)] == 0) continue;
        ++painted;
        const std::uint16_t shown = GetPixel(I16(312 + c), I16(top + r));
        red += shown == Colour::Red || shown == Colour::LightRed ? 1 : 0;
      }
    }
    redShare.push_back(static_cast<double>(red) / painted);
  };
  DropThroughNet();
  host->onWait = nullptr;
  ASSERT_EQ(redShare.size(), 30u);
  for (std::size_t k = 0; k < redShare.size(); ++k)
    EXPECT_GE(redShare[k], LeastRedShare) << "frame " << k << ": " << 100 * redShare[k] << " % of the ball is red";
}

// The court in play, for a person to look at: both players and the ball over the lane, the computer at
// the hoop, and four frames of a scored ball dropping through the net.
TEST_F(CourtInPlay, PicturesOfTheCourtInAMatch) {
  auto& m = MatchState;
  SetUpCourt();
  PutImage(m.HumanX, m.HumanY, m.HumanUnder, CopyPut);
  PutImage(m.CpuX, m.CpuY, m.CpuUnder, CopyPut);
  Place(268, 262, 330, 236);
  m.BallX = I16(m.HumanX + 36);
  m.BallY = I16(m.HumanY + 36);
  DrawBall(m.BallX, m.BallY);
  EXPECT_TRUE(WriteVisiblePng(ArtifactPath("court_lane.png")));

  EraseBall(m.BallX, m.BallY);
  PutImage(m.CpuX, m.CpuY, m.CpuUnder, CopyPut);
  PutImage(m.HumanX, m.HumanY, m.HumanUnder, CopyPut);
  Place(236, 230, DriveX, DriveY);
  m.BallX = I16(m.CpuX - 20);
  m.BallY = I16(m.CpuY + 34);
  DrawBall(m.BallX, m.BallY);
  EXPECT_TRUE(WriteVisiblePng(ArtifactPath("court_drive_target.png")));

  EraseBall(m.BallX, m.BallY);
  int frame = 0;
  host->onWait = [&](std::uint32_t, std::uint32_t) {
    if (frame % 10 == 0 || frame == 29)
      WriteVisiblePng(ArtifactPath("court_drop_" + std::to_string(61 + frame) + ".png"));
    ++frame;
  };
  DropThroughNet();
  host->onWait = nullptr;
  EXPECT_EQ(frame, 30);
}

}  // namespace
