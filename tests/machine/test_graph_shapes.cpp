// The primitives: circles as closed symmetric rings, thick lines, Bar3D, the colour's low four
// bits, and coordinates anywhere in the 16-bit range staying on their page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "machine/graph.h"

namespace {

using I = std::int16_t;

class GraphShapes : public ::testing::Test {
 protected:
  void SetUp() override { SetGraphMode(ModeVgaHi); }
  static std::uint8_t At(int x, int y) { return PagePixels(ActivePage())[y * ScreenWidth + x]; }
  static std::set<std::pair<int, int>> Ink(int x1, int y1, int x2, int y2) {
    std::set<std::pair<int, int>> ink;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x)
        if (At(x, y) != 0) ink.emplace(x, y);
    return ink;
  }
};

// Flood-fills the unset pixels 4-connected to (x, y) within the box; true when it reaches the box's edge.
bool Escapes(const std::set<std::pair<int, int>>& ink, int x, int y, int x1, int y1, int x2, int y2) {
  std::set<std::pair<int, int>> seen;
  std::vector<std::pair<int, int>> todo = {{x, y}};
  while (!todo.empty()) {
    const auto p = todo.back();
    todo.pop_back();
    if (ink.count(p) || !seen.insert(p).second) continue;
    if (p.first <= x1 || p.first >= x2 || p.second <= y1 || p.second >= y2) return true;
    todo.insert(todo.end(),
                {{p.first + 1, p.second}, {p.first - 1, p.second}, {p.first, p.second + 1}, {p.first, p.second - 1}});
  }
  return false;
}

TEST_F(GraphShapes, CirclesAreClosedSymmetricRingsOfTheirRadius) {
  for (int r = 1; r <= 8; ++r) {
    SCOPED_TRACE(r);
    ClearDevice();
    SetColor(4);
    Circle(100, 100, static_cast<std::uint16_t>(r));
    const auto ink = Ink(80, 80, 120, 120);
    ASSERT_FALSE(ink.empty());
    for (const auto& [x, y] : ink) {
      const int dx = x - 100, dy = y - 100;
      EXPECT_EQ(At(100 - dx, y), 4);
      EXPECT_EQ(At(x, 100 - dy), 4);
      EXPECT_EQ(At(100 + dy, 100 + dx), 4);
      const double d = std::sqrt(dx * dx + dy * dy);
      EXPECT_NEAR(d, r, 0.75) << dx << "," << dy;
    }
    EXPECT_FALSE(Escapes(ink, 100, 100, 80, 80, 120, 120)) << "the ring has a gap";
    EXPECT_EQ(At(100, 100), 0);
  }
}

TEST_F(GraphShapes, RingsOneToEightMakeASolidBall) {
  SetColor(4);
  for (std::uint16_t r = 1; r <= 8; ++r) Circle(9, 9, r);
  // Every pixel within the outer ring but the centre is set: no gaps for the court to show through.
  for (int y = 0; y <= 18; ++y) {
    for (int x = 0; x <= 18; ++x) {
      const int d2 = (x - 9) * (x - 9) + (y - 9) * (y - 9);
      if (d2 >= 1 && d2 <= 64) {
        EXPECT_EQ(At(x, y), 4) << x << "," << y;
      }
      if (d2 > 81) {
        EXPECT_EQ(At(x, y), 0) << x << "," << y;
      }
    }
  }
}

TEST_F(GraphShapes, ThickLinesAreThreePixelsAcrossAtAnySlope) {
  struct Case {
    I x1, y1, x2, y2;
    bool acrossY;  // mostly horizontal lines widen up and down
  };
  const Case cases[] = {{100, 100, 200, 100, true},
                        {300, 50, 300, 150, false},
                        {100, 300, 180, 340, true},
                        {400, 300, 430, 400, false},
                        {500, 200, 580, 280, true}};
  SetLineStyle(0, 0, 3);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1);
    ClearDevice();
    SetColor(14);
    Line(c.x1, c.y1, c.x2, c.y2);
    // Across the middle of the line, count the run of set pixels perpendicular to the major axis.
    const int mx = (c.x1 + c.x2) / 2, my = (c.y1 + c.y2) / 2;
    int run = 0;
    for (int k = -5; k <= 5; ++k) run += (c.acrossY ? At(mx, my + k) : At(mx + k, my)) == 14 ? 1 : 0;
    EXPECT_EQ(run, 3);
  }
  SetLineStyle(0, 0, 1);
  ClearDevice();
  Line(100, 100, 200, 100);
  EXPECT_EQ(Ink(90, 90, 210, 110).size(), 101u);
}

TEST_F(GraphShapes, Bar3DHasAFaceAnOutlineASideAndATop) {
  SetColor(11);
  SetFillStyle(1, 1);
  Bar3D(229, 428, 399, 460, 3, true);
  EXPECT_EQ(At(300, 440), 1);  // the face in the fill colour
  for (int x = 229; x <= 399; x += 17) {
    EXPECT_EQ(At(x, 428), 11);  // top edge of the face
    EXPECT_EQ(At(x, 460), 11);  // bottom edge
  }
  EXPECT_EQ(At(229, 444), 11);  // left edge
  EXPECT_EQ(At(402, 444), 11);  // the side, depth 3 to the right
  EXPECT_EQ(At(300, 425), 11);  // the top, depth 3 above
  EXPECT_EQ(At(401, 426), 11);  // the back corner's diagonal
  EXPECT_EQ(At(403, 444), 0);
  EXPECT_EQ(At(300, 424), 0);
  ClearDevice();
  Bar3D(229, 428, 399, 460, 3, false);
  EXPECT_EQ(At(300, 425), 0);  // no top asked for
  EXPECT_EQ(At(402, 444), 11);
}

TEST_F(GraphShapes, BarFillsWithoutOutlineAndRectangleOutlinesWithoutFill) {
  SetColor(12);
  SetFillStyle(1, 2);
  Bar(20, 20, 10, 10);  // corners in either order
  EXPECT_EQ(Ink(0, 0, 40, 40).size(), 121u);
  EXPECT_EQ(At(10, 10), 2);
  ClearDevice();
  Rectangle(10, 10, 20, 20);
  EXPECT_EQ(Ink(0, 0, 40, 40).size(), 40u);
  EXPECT_EQ(At(15, 15), 0);
  EXPECT_EQ(At(20, 15), 12);
}

TEST_F(GraphShapes, OnlyTheColoursLowFourBitsCount) {
  const std::pair<I, std::uint8_t> cases[] = {{19, 3}, {20, 4}, {15, 15}, {-1, 15}, {16, 0}};
  for (const auto& [given, drawn] : cases) {
    SetColor(given);
    Line(5, 5, 5, 5);
    EXPECT_EQ(At(5, 5), drawn) << given;
    PutPixel(6, 6, given);
    EXPECT_EQ(GetPixel(6, 6), drawn) << given;
  }
}

TEST_F(GraphShapes, AnySixteenBitCoordinateStaysOnItsPage) {
  constexpr I lo = std::numeric_limits<I>::min(), hi = std::numeric_limits<I>::max();
  const I values[] = {lo, -1000, -1, 0, 1, 199, 200, 349, 350, 479, 480, 639, 640, 1000, hi};
  const std::int16_t modes[] = {ModeVgaHi, ModeEgaLo};
  for (std::int16_t mode : modes) {
    for (int page = 0; page < 2; ++page) {
      SetGraphMode(mode);
      SetActivePage(static_cast<I>(page));
      SetColor(15);
      SetFillStyle(1, 15);
      SetLineStyle(0, 0, 3);
      SetTextStyle(3, 0, 10);
      ImageHandle image(ImageSize(0, 0, 19, 19), 15);
      image[0] = image[2] = 19;
      image[1] = image[3] = 0;
      for (I a : values) {
        for (I b : values) {
          PutPixel(a, b, 15);
          (void)GetPixel(a, b);
          Bar(a, b, 320, 240);
          PutImage(a, b, image, XORPut);
          OutTextXY(a, b, "Wide text at the edge");
          const I a3 = static_cast<I>(std::min(a + 3, int{hi})), b3 = static_cast<I>(std::min(b + 3, int{hi}));
          ImageHandle grab(ImageSize(a, b, a3, b3));
          GetImage(a, b, a3, b3, grab);
        }
        Circle(a, a, 700);
        Circle(0, a, static_cast<std::uint16_t>(hi));
      }
      // Lines and outlines between the extremes cross or skirt the page at every angle.
      for (I a : {lo, I{-1}, I{0}, I{479}, I{640}, hi}) {
        for (I b : {lo, I{-1}, I{0}, I{479}, I{640}, hi}) {
          Line(a, b, b, a);
          Line(a, b, 320, 240);
          Rectangle(a, b, 100, 100);
          Bar3D(a, b, 300, 300, 20, true);
        }
      }
      // The other page and the rows the mode does not show are untouched.
      const std::uint8_t* other = PagePixels(1 - page);
      for (int i = 0; i < ScreenWidth * PageRows; ++i) ASSERT_EQ(other[i], 0) << "mode " << mode << " page " << page;
      const std::uint8_t* drawn = PagePixels(page);
      for (int i = ScreenHeight() * ScreenWidth; i < ScreenWidth * PageRows; ++i) ASSERT_EQ(drawn[i], 0);
    }
  }
}

}  // namespace
