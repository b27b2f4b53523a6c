// The window's picture in memory: where it is placed, that whole multiples keep every pixel a
// sharp block, that the 640x350 mode fills a 4:3 picture without gaps, and that only what changed
// is repainted and reported.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/png_capture.h"
#include "host/sdl/frame_painter.h"
#include "machine/graph.h"
#include "support/test_support.h"

namespace {
std::array<std::uint32_t, 16> Colours() {
  std::array<std::uint32_t, 16> c{};
  for (int i = 0; i < 16; ++i) c[static_cast<std::size_t>(i)] = 0xFF000000u | PaletteRgb(i);
  return c;
}

std::uint32_t At(const FramePainter& p, int x, int y) {
  return p.Pixels()[static_cast<std::size_t>(y) * static_cast<std::size_t>(p.Width()) + static_cast<std::size_t>(x)];
}
}  // namespace

TEST(FramePainter, PicturePlacement) {
  struct Case {
    int outW, outH, srcH;
    FrameShape shape;
    PixelRect want;
  };
  const Case cases[] = {
      {1280, 960, 480, {true, false}, {0, 0, 1280, 960}},
      {1280, 960, 350, {true, false}, {0, 0, 1280, 960}},      // 350 rows shown 4:3
      {1280, 960, 350, {false, false}, {0, 130, 1280, 700}},   // square pixels
      {1920, 1080, 480, {true, false}, {320, 60, 1280, 960}},  // whole multiples only: 2x fits, 3x does not
      {1920, 1080, 480, {true, true}, {240, 0, 1440, 1080}},   // fill keeps 4:3
      {500, 400, 480, {true, false}, {0, 12, 500, 375}},       // smaller than the screen: fitted
  };
  for (const Case& c : cases) {
    const PixelRect r = PlacePicture(c.outW, c.outH, c.srcH, c.shape);
    EXPECT_EQ(r.x, c.want.x) << c.outW << "x" << c.outH << " " << c.srcH;
    EXPECT_EQ(r.y, c.want.y) << c.outW << "x" << c.outH << " " << c.srcH;
    EXPECT_EQ(r.w, c.want.w) << c.outW << "x" << c.outH << " " << c.srcH;
    EXPECT_EQ(r.h, c.want.h) << c.outW << "x" << c.outH << " " << c.srcH;
  }
  int w = 0, h = 0;
  WindowSizeFor(2, 350, true, w, h);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 960);
  WindowSizeFor(1, 350, false, w, h);
  EXPECT_EQ(h, 350);
}

TEST(FramePainter, FullscreenFillsTheLargestFourByThreeUnlessSharpPixelsAreAsked) {
  struct Case {
    bool aspect, fillAsked, fullscreen, sharp;
    int srcH;
    PixelRect want;  // on a 1920x1080 screen
  };
  const Case cases[] = {
      {true, false, true, false, 480, {240, 0, 1440, 1080}},   // fullscreen fills
      {true, false, true, false, 350, {240, 0, 1440, 1080}},   // the 640x350 screen too, at 4:3
      {false, false, true, false, 350, {0, 15, 1920, 1050}},   // square pixels: 640x350's own shape
      {true, false, true, true, 480, {320, 60, 1280, 960}},    // sharp pixels: whole multiples only
      {true, false, true, true, 350, {320, 60, 1280, 960}},    // the same for the 350 rows
      {true, false, false, false, 480, {320, 60, 1280, 960}},  // a window as large: whole multiples
      {true, true, false, false, 480, {240, 0, 1440, 1080}},   // ... unless fill is asked
      {true, true, false, true, 480, {320, 60, 1280, 960}},    // sharp wins over fill
  };
  for (const Case& c : cases) {
    const FrameShape shape = ShapeFor(c.aspect, c.fillAsked, c.fullscreen, c.sharp);
    EXPECT_EQ(shape.aspect, c.aspect);
    const PixelRect r = PlacePicture(1920, 1080, c.srcH, shape);
    const std::string what = std::to_string(c.srcH) + (c.fullscreen ? " fullscreen" : " window") +
                             (c.sharp ? " sharp" : "") + (c.fillAsked ? " fill" : "");
    EXPECT_EQ(r.x, c.want.x) << what;
    EXPECT_EQ(r.y, c.want.y) << what;
    EXPECT_EQ(r.w, c.want.w) << what;
    EXPECT_EQ(r.h, c.want.h) << what;
  }
}

TEST(FramePainter, FilledFullscreenIsSharpAtTheWholeMultipleAndBlendsOnlyAtEdges) {
  // One white pixel on black at (100, 100) shown 1440x1080 (2.25 times), sharp at twice then smoothed:
  // its block keeps pure white, and the blend at each edge is about one output pixel wide, where plain
  // smoothing would spread it over more than four with no pure white left.
  std::vector<std::uint8_t> page(static_cast<std::size_t>(ScreenWidth) * 480, 0);
  page[100 * ScreenWidth + 100] = 15;
  FramePainter painter;
  painter.SetOutput(1920, 1080, ShapeFor(true, false, true, false));
  std::vector<PixelRect> changed;
  ASSERT_TRUE(painter.Paint(page.data(), 480, Colours(), changed));
  const std::uint32_t white = 0xFF000000u | PaletteRgb(15);
  for (int row = 224; row <= 228; ++row) {
    int pure = 0, lit = 0;
    for (int x = 0; x < 1920; ++x) {
      const std::uint32_t p = At(painter, x, row);
      pure += p == white ? 1 : 0;
      lit += p != 0xFF000000u ? 1 : 0;
    }
    if (lit == 0) continue;
    EXPECT_LE(lit, 4) << "row " << row;
    if (row == 226) {
      EXPECT_GE(pure, 1) << "row " << row;
    }
  }
  EXPECT_EQ(At(painter, 239, 226), 0xFF000000u);
  EXPECT_EQ(At(painter, 1680, 226), 0xFF000000u);
}

TEST(FramePainter, WholeMultipleMakesSharpBlocksAndRepaintsOnlyTheChange) {
  std::vector<std::uint8_t> page(static_cast<std::size_t>(ScreenWidth) * 480, 1);
  FramePainter painter;
  painter.SetOutput(1280, 960, FrameShape{});
  std::vector<PixelRect> changed;
  ASSERT_TRUE(painter.Paint(page.data(), 480, Colours(), changed));
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].w, 1280);  // the first paint is the whole window

  changed.clear();
  EXPECT_FALSE(painter.Paint(page.data(), 480, Colours(), changed));  // nothing changed
  EXPECT_TRUE(changed.empty());

  page[static_cast<std::size_t>(100) * ScreenWidth + 200] = 14;
  ASSERT_TRUE(painter.Paint(page.data(), 480, Colours(), changed));
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].x, 400);
  EXPECT_EQ(changed[0].y, 200);
  EXPECT_EQ(changed[0].w, 2);
  EXPECT_EQ(changed[0].h, 2);
  const std::uint32_t yellow = 0xFF000000u | PaletteRgb(14), blue = 0xFF000000u | PaletteRgb(1);
  for (int dy = 0; dy < 2; ++dy)
    for (int dx = 0; dx < 2; ++dx) EXPECT_EQ(At(painter, 400 + dx, 200 + dy), yellow);
  EXPECT_EQ(At(painter, 399, 200), blue);
  EXPECT_EQ(At(painter, 402, 201), blue);
  EXPECT_EQ(At(painter, 400, 202), blue);
}

TEST(FramePainter, TheEgaModeAtFourToThreeHasNoGapsAndStaysSharp) {
  // Stripes of one row each: every one must appear, and the rows between two stripes of the same
  // colour must be that colour exactly (the smoothing only ever blends across an edge).
  std::vector<std::uint8_t> page(static_cast<std::size_t>(ScreenWidth) * 480, 0);
  for (int y = 0; y < 350; ++y)
    for (int x = 0; x < ScreenWidth; ++x)
      page[static_cast<std::size_t>(y) * ScreenWidth + static_cast<std::size_t>(x)] = y < 175 ? 15 : 4;
  FramePainter painter;
  painter.SetOutput(640, 480, FrameShape{true, false});
  std::vector<PixelRect> changed;
  painter.Paint(page.data(), 350, Colours(), changed);
  const PixelRect pic = painter.Picture();
  EXPECT_EQ(pic.w, 640);
  EXPECT_EQ(pic.h, 480);
  const std::uint32_t white = 0xFF000000u | PaletteRgb(15), red = 0xFF000000u | PaletteRgb(4);
  EXPECT_EQ(At(painter, 10, 0), white);
  EXPECT_EQ(At(painter, 10, 200), white);
  EXPECT_EQ(At(painter, 10, 280), red);
  EXPECT_EQ(At(painter, 10, 479), red);
  int blended = 0;
  for (int y = 0; y < 480; ++y) {
    const std::uint32_t c = At(painter, 10, y);
    if (c != white && c != red) ++blended;
  }
  EXPECT_LE(blended, 2);  // only the rows on the edge are a mix

  // One source row changed repaints the output rows that read it (its own and the edges, 480/350
  // of a row each) and no more.
  for (int x = 0; x < ScreenWidth; ++x)
    page[static_cast<std::size_t>(50) * ScreenWidth + static_cast<std::size_t>(x)] = 2;
  changed.clear();
  ASSERT_TRUE(painter.Paint(page.data(), 350, Colours(), changed));
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_LE(changed[0].y, 68);  // row 50 shows at 68.6 to 70
  EXPECT_GE(changed[0].y + changed[0].h, 70);
  EXPECT_LE(changed[0].h, 4);
  EXPECT_NE(At(painter, 10, 69), white);
  EXPECT_EQ(At(painter, 10, changed[0].y - 1), white);
}

TEST(FramePainter, ANewBackgroundColourRepaintsEverything) {
  std::vector<std::uint8_t> page(static_cast<std::size_t>(ScreenWidth) * 480, 0);
  FramePainter painter;
  painter.SetOutput(640, 480, FrameShape{});
  std::vector<PixelRect> changed;
  painter.Paint(page.data(), 480, Colours(), changed);
  auto colours = Colours();
  colours[0] = 0xFF000000u | PaletteRgb(1);
  changed.clear();
  ASSERT_TRUE(painter.Paint(page.data(), 480, colours, changed));
  EXPECT_EQ(changed[0].w, 640);
  EXPECT_EQ(changed[0].h, 480);
  EXPECT_EQ(At(painter, 320, 240), colours[0]);
}

TEST(FramePainter, AnEgaSquareShowsSquareAtFourToThree) {
  // 140 x 102 pixels of the 640x350 mode are a square on its 4:3 monitor (102 * 480 / 350 = 140):
  // the kernel draws it, the painter shows it in a window of another shape, filled.
  StartHeadless();
  SetGraphMode(ModeEgaHi);
  SetFillStyle(1, 14);
  Bar(250, 124, 389, 225);
  SetColor(15);
  SetTextStyle(1, 0, 4);
  OutTextXY(180, 20, "RimBlaze at 4:3");
  FramePainter painter;
  painter.SetOutput(1100, 700, FrameShape{true, true});
  std::vector<PixelRect> changed;
  painter.Paint(PagePixels(VisualPage()), ScreenHeight(), Colours(), changed);
  ASSERT_TRUE(WriteArgbPng(ArtifactPath("ega_at_4_3_filled.png"), painter.Width(), painter.Height(), painter.Pixels()));
  StopHeadless();
  const PixelRect pic = painter.Picture();
  EXPECT_EQ(pic.h, 700);
  EXPECT_EQ(pic.w, 933);  // 700 * 4 / 3
  const std::uint32_t yellow = 0xFF000000u | PaletteRgb(14);
  int left = painter.Width(), right = -1, top = painter.Height(), bottom = -1;
  for (int y = 0; y < painter.Height(); ++y)
    for (int x = 0; x < painter.Width(); ++x)
      if (At(painter, x, y) == yellow) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  const int w = right - left + 1, h = bottom - top + 1;
  EXPECT_NEAR(static_cast<double>(w) / h, 1.0, 0.02) << w << "x" << h;
  EXPECT_NEAR(w, 140 * 933 / 640, 3);
}
