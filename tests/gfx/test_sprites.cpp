// The player templates, the images built from them, and masked drawing with save-under.
#include <gtest/gtest.h>

#include <vector>

#include "gfx/sprites.h"
#include "machine/graph.h"
#include "machine/numbers.h"
#include "state/match_state.h"
#include "support/test_support.h"

namespace {

// Templates are stored row by row, 32 columns each. The cast turns the placeholders -1 and -2 into
// 255 and 254, so they still count as neither 0 nor 15.
std::uint8_t At(const SpriteTemplate& t, int c, int r) {
  return static_cast<std::uint8_t>(t[static_cast<std::size_t>(c + 32 * r)]);
}

// Pixel (c, r) of an image in the layout GetImage stores.
int Px(const ImageHandle& img, int c, int r) {
  // The image starts with two words, low byte first, holding width - 1 and height - 1; pixels
  // follow from byte 4, one byte each. For a width of 32 the first bytes are 31 and 0, and pixel
  // (2, 1) is at 4 + 2 + 32 = 38.
  const int width = img[0] + 256 * img[1] + 1;
  return img[static_cast<std::size_t>(4 + c + width * r)];
}
int WidthOf(const ImageHandle& img) { return img[0] + 256 * img[1] + 1; }
int HeightOf(const ImageHandle& img) { return img[2] + 256 * img[3] + 1; }

// A copy of the page's rows, so comparing two copies also catches pixels changed far from the
// figure.
std::vector<std::uint8_t> Page0() {
  const std::uint8_t* p = PagePixels(0);
  return {p, p + ScreenWidth * PageRows};
}

// A background where neighbouring pixels differ, so any misplaced pixel shows.
void PaintPattern() {
  // One step right changes the colour by 7 and one step down by 3, modulo 16, so neither neighbour
  // can match.
  for (int y = 0; y < ScreenHeight(); ++y) {
    for (int x = 0; x < ScreenWidth; ++x) PutPixel(I16(x), I16(y), I16((x * 7 + y * 3) % 16));
  }
}

class SpriteTest : public ::testing::Test {
 protected:
  void SetUp() override { StartHeadless(); }
  void TearDown() override { StopHeadless(); }
};

}  // namespace

// The values -1 and -2 stand for shirt and shorts until BuildSprite replaces them with colours.
// The mask has no placeholders: 15 keeps the background and 0 blacks it out.
TEST(Templates, HoldOnlyTheLegendValues) {
  for (const SpriteTemplate* t : {&TemplateFront, &TemplateBack}) {
    for (std::int8_t v : *t) EXPECT_TRUE(v == 0 || v == 6 || v == 15 || v == -1 || v == -2) << int(v);
  }
  for (std::int8_t v : TemplateMask) EXPECT_TRUE(v == 0 || v == 15) << int(v);
}

// A coloured frame pixel needs a black mask pixel beneath it, or the background would show through
// its colour. The reverse is allowed: a black frame pixel over a black mask is how hair is drawn.
TEST(Templates, NoFramePixelLiesOutsideTheMask) {
  for (const SpriteTemplate* t : {&TemplateFront, &TemplateBack}) {
    for (int r = 0; r < 64; ++r) {
      for (int c = 0; c < 32; ++c) {
        if ((*t)[static_cast<std::size_t>(c + 32 * r)] != 0) {
          EXPECT_EQ(At(TemplateMask, c, r), 0) << "column " << c << " row " << r;
        }
      }
    }
  }
}

TEST(Templates, BothViewsShareLegsAndShoesAndDifferOnTop) {
  // The white shoes stand on rows 59 and 60 in both views, columns 3-6 and 25-28.
  for (const SpriteTemplate* t : {&TemplateFront, &TemplateBack}) {
    for (int r : {59, 60}) {
      for (int c : {3, 6, 25, 28}) EXPECT_EQ(At(*t, c, r), 15);
      EXPECT_EQ(At(*t, 7, r), 0);
    }
  }
  // The back view shows black hair where the front view shows the face.
  for (int r = 0; r <= 8; ++r) {
    for (int c = 0; c < 32; ++c) EXPECT_EQ(At(TemplateBack, c, r), 0);
  }
  EXPECT_EQ(At(TemplateFront, 10, 2), 6);
  // Lettering on the back only.
  int whiteOnShirt = 0;
  // These rows must hold more than 20 white pixels on the back and none on the front. The first is
  // a lower bound, so the lettering may change a little without failing.
  for (int r = 13; r <= 34; ++r) {
    for (int c = 0; c < 32; ++c) whiteOnShirt += At(TemplateBack, c, r) == 15 ? 1 : 0;
  }
  EXPECT_GT(whiteOnShirt, 20);
  for (int r = 13; r <= 34; ++r) {
    for (int c = 0; c < 32; ++c) EXPECT_NE(At(TemplateFront, c, r), 15);
  }
}

TEST_F(SpriteTest, BuildSpriteReplacesThePlaceholdersOnly) {
  struct Case {
    const SpriteTemplate* tmpl;
    std::int16_t shirt, shorts;
  };
  // The mask goes through the same routine; having no placeholders, it must come out unchanged
  // whatever colours are passed.
  for (const Case& k : {Case{&TemplateFront, 12, 5}, Case{&TemplateBack, 1, 2}, Case{&TemplateMask, 0, 0}}) {
    const ImageHandle img = BuildSprite(*k.tmpl, k.shirt, k.shorts);
    // The size checks are assertions because Px relies on the header and the buffer length; going
    // on with a wrong size could read outside the image.
    ASSERT_EQ(img.size(), ImageSize(1, 1, 32, 64));
    ASSERT_EQ(WidthOf(img), 32);
    ASSERT_EQ(HeightOf(img), 64);
    for (int r = 0; r < 64; ++r) {
      for (int c = 0; c < 32; ++c) {
        const int v = (*k.tmpl)[static_cast<std::size_t>(c + 32 * r)];
        const int want = v == -1 ? k.shirt : v == -2 ? k.shorts : v;
        ASSERT_EQ(Px(img, c, r), want) << c << "," << r;
        // Painted at the screen's top-left corner, one pixel in.
        ASSERT_EQ(GetPixel(I16(c + 1), I16(r + 1)), want);
      }
    }
  }
}

TEST_F(SpriteTest, BuildAllSpritesGivesEachSideItsColours) {
  BuildAllSprites();
  const MatchStateRecord& m = MatchState;
  auto has = [](const ImageHandle& img, int colour) {
    // Starting at 4 skips the two size words, so only pixels are searched.
    for (std::size_t i = 4; i < img.size(); ++i) {
      if (img[i] == colour) return true;
    }
    return false;
  };
  for (int f = 1; f <= 2; ++f) {
    EXPECT_TRUE(has(m.HumanFrame[f], 12) && has(m.HumanFrame[f], 5));
    EXPECT_FALSE(has(m.HumanFrame[f], 1) || has(m.HumanFrame[f], 2));
    EXPECT_TRUE(has(m.CpuFrame[f], 1) && has(m.CpuFrame[f], 2));
    EXPECT_FALSE(has(m.CpuFrame[f], 12) || has(m.CpuFrame[f], 5));
  }
  EXPECT_NE(m.HumanFrame[1], m.HumanFrame[2]);
  // Equal contents but different storage: the next check compares addresses, so the two masks may
  // not share one buffer.
  EXPECT_EQ(m.HumanMask, m.CpuMask);
  EXPECT_NE(m.HumanMask.data(), m.CpuMask.data());  // two separate images
  EXPECT_EQ(m.HumanMask, BuildSprite(TemplateMask, 0, 0));
  ASSERT_EQ(WidthOf(m.BallImage), 17);
  ASSERT_EQ(HeightOf(m.BallImage), 17);
  ASSERT_EQ(WidthOf(m.BallMask), 18);
  ASSERT_EQ(HeightOf(m.BallMask), 17);
}

TEST_F(SpriteTest, BallMaskIsTheDiscAndItsFourNeighbours) {
  BuildBall();
  const ImageHandle& ball = MatchState.BallImage;
  const ImageHandle& mask = MatchState.BallMask;
  // Coordinates outside the 17x17 ball count as not red, so the neighbour test below can ask past
  // any edge without reading outside the image.
  auto red = [&](int c, int r) { return c >= 0 && c < 17 && r >= 0 && r < 17 && Px(ball, c, r) != 0; };
  int redCount = 0;
  for (int r = 0; r < 17; ++r) {
    for (int c = 0; c < 17; ++c) {
      EXPECT_TRUE(Px(ball, c, r) == 0 || Px(ball, c, r) == 4);
      redCount += red(c, r) ? 1 : 0;
    }
  }
  EXPECT_GT(redCount, 150);  // eight rings make a nearly solid disc
  for (int r = 0; r < 17; ++r) {
    for (int c = 0; c < 18; ++c) {
      // A mask pixel is black when it or its left, right, upper or lower neighbour is red, which
      // gives the ball a black rim. In column 17 only the left neighbour, column 16, can be red.
      const bool black = red(c, r) || red(c - 1, r) || red(c + 1, r) || red(c, r - 1) || red(c, r + 1);
      EXPECT_EQ(Px(mask, c, r), black ? 0 : 15) << c << "," << r;
    }
  }
  // The extra column holds right neighbours: the disc reaches column 16.
  bool rightNeighbour = false;
  // Without this check the loop above would also pass for a disc that never reaches column 16,
  // leaving the extra column all white.
  for (int r = 0; r < 17; ++r) rightNeighbour = rightNeighbour || Px(mask, 17, r) == 0;
  EXPECT_TRUE(rightNeighbour);
}

TEST_F(SpriteTest, DrawSpriteShowsTheFigureAndEraseRestoresTheScreen) {
  BuildAllSprites();
  MatchStateRecord& m = MatchState;
  // The corners are inclusive, so 0 to 31 and 0 to 63 give a 32x64 buffer, the size of the sprite
  // it saves.
  m.HumanUnder.assign(ImageSize(0, 0, 31, 63), 0);
  struct Spot {
    std::int16_t x, y;
  };
  // In the open, at the bottom edge (rows below the screen are left out), and at the right edge.
  for (Spot s : {Spot{100, 100}, Spot{219, 415}, Spot{300, 450}, Spot{608, 470}}) {
    // The pattern is repainted and copied for each spot, so a failure at one place does not carry
    // over to the next.
    PaintPattern();
    const std::vector<std::uint8_t> before = Page0();
    DrawSprite(s.x, s.y, m.HumanUnder, m.HumanMask, m.HumanFrame[2]);
    for (int r = 0; r < 64 && s.y + r < ScreenHeight(); ++r) {
      for (int c = 0; c < 32; ++c) {
        const int under = before[static_cast<std::size_t>((s.y + r) * ScreenWidth + s.x + c)];
        // Where the mask is 15 the old background must remain; elsewhere the frame's pixel
        // replaces it, black included.
        const int want = Px(m.HumanMask, c, r) == 15 ? under : Px(m.HumanFrame[2], c, r);
        ASSERT_EQ(GetPixel(I16(s.x + c), I16(s.y + r)), want) << s.x << "," << s.y << " +" << c << "," << r;
      }
    }
    // Putting the saved pixels back must restore the whole page, also where the figure hung over
    // the bottom edge.
    PutImage(s.x, s.y, m.HumanUnder, CopyPut);
    EXPECT_EQ(Page0(), before) << "at " << s.x << "," << s.y;
  }
}

TEST_F(SpriteTest, DrawBallShowsTheDiscAndEraseRestoresTheScreen) {
  BuildBall();
  // The save area is 20x20, larger than the 18x17 mask, so it covers everything the ball's drawing
  // may change.
  MatchState.BallUnder.assign(ImageSize(0, 0, 19, 19), 0);
  for (std::int16_t y : {std::int16_t{100}, std::int16_t{447}, std::int16_t{470}}) {
    PaintPattern();
    const std::vector<std::uint8_t> before = Page0();
    DrawBall(271, y);
    for (int r = 0; r < 17 && y + r < ScreenHeight(); ++r) {
      for (int c = 0; c < 18; ++c) {
        const int under = before[static_cast<std::size_t>((y + r) * ScreenWidth + 271 + c)];
        // The ball has no column 17, and asking Px for it would return column 0 of the next row.
        // There the mask's black rim stands alone, so 0 is expected.
        const int ballPx = c < 17 ? Px(MatchState.BallImage, c, r) : 0;
        const int want = Px(MatchState.BallMask, c, r) == 15 ? under : ballPx;
        ASSERT_EQ(GetPixel(I16(271 + c), I16(y + r)), want) << c << "," << r;
      }
    }
    // EraseBall takes only the position, so it must be given the same one as DrawBall for the
    // background to return to its place.
    EraseBall(271, y);
    EXPECT_EQ(Page0(), before) << "at y " << y;
  }
}
