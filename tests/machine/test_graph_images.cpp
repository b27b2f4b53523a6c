// Image capture and paste: the raster operations, the edge rules, the mask rule, and buffers
// whose header does not match their size.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "machine/graph.h"

namespace {

// Paints known colour patterns on a graphics page, captures rectangles of it into byte buffers,
// pastes them back and compares the result byte by byte. A captured buffer is a four-byte header
// followed by one byte per pixel, row by row, so the tests index pixels from offset 4. SetUp
// selects the 640x480 mode before each test, and the helpers that read the page follow whichever
// page is active at that moment. Expected values come from a copy of the page taken before the
// paste, because the paste changes the page itself.
class GraphImages : public ::testing::Test {
 protected:
  void SetUp() override { SetGraphMode(ModeVgaHi); }

  // Fills a rectangle of the page with a pattern using every colour, so each op meets 0..15.
  static void PaintMixed(int x1, int y1, int x2, int y2, int seed) {
    // 7 and 16 share no factor, so any 16 neighbours in a row take 16 different colours, and a row
    // of ten holds at most one 0.
    for (int y = y1; y <= y2; ++y) {
      for (int x = x1; x <= x2; ++x)
        PutPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y),
                 static_cast<std::int16_t>((x * 7 + y * 3 + seed) & 15));
    }
  }
  // There is no range check, so callers must keep x and y on the page.
  static std::uint8_t At(int x, int y) { return PagePixels(ActivePage())[y * ScreenWidth + x]; }
  static ImageHandle Capture(int x1, int y1, int x2, int y2) {
    // The buffer gets its full size first, because GetImage stores nothing in one that is too
    // small.
    ImageHandle image(ImageSize(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1),
                                static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y2)));
    GetImage(static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1), static_cast<std::int16_t>(x2),
             static_cast<std::int16_t>(y2), image);
    return image;
  }
  static std::vector<std::uint8_t> PageCopy() {
    const std::uint8_t* p = PagePixels(ActivePage());
    // Copies all PageRows rows, not just the visible ones, so a stray write below a shorter mode's
    // last line would also show.
    return {p, p + ScreenWidth * PageRows};
  }
};

TEST_F(GraphImages, SizeAndHeaderDescribeTheRectangleCornersIncluded) {
  EXPECT_EQ(ImageSize(0, 0, 0, 0), 5u);
  EXPECT_EQ(ImageSize(10, 20, 29, 39), 4u + 20u * 20u);
  EXPECT_EQ(ImageSize(0, 0, 639, 63), 40964u);
  EXPECT_LE(ImageSize(0, 0, 639, 63), 65535u);
  const ImageHandle image = Capture(100, 50, 131, 113);
  ASSERT_EQ(image.size(), 4u + 32u * 64u);
  // The header holds width and height less one, low byte first: 131 - 100 = 31 and 113 - 50 = 63.
  EXPECT_EQ(image[0] | image[1] << 8, 31);
  EXPECT_EQ(image[2] | image[3] << 8, 63);
  EXPECT_TRUE(ImageIsValid(image));
}

TEST_F(GraphImages, EachOperationCombinesEveryPixelWithTheScreen) {
  struct Case {
    std::int16_t op;
    std::uint8_t (*combine)(std::uint8_t screen, std::uint8_t image);
  };
  const Case cases[] = {
      {CopyPut, [](std::uint8_t, std::uint8_t i) { return i; }},
      {XORPut, [](std::uint8_t s, std::uint8_t i) { return static_cast<std::uint8_t>(s ^ i); }},
      {OrPut, [](std::uint8_t s, std::uint8_t i) { return static_cast<std::uint8_t>(s | i); }},
      {AndPut, [](std::uint8_t s, std::uint8_t i) { return static_cast<std::uint8_t>(s & i); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    SetGraphMode(ModeVgaHi);
    PaintMixed(0, 0, 19, 19, 5);  // the image: 20x20 of mixed colours
    const ImageHandle image = Capture(0, 0, 19, 19);
    // With these seeds the first pixel pair is screen 15 and image 5, giving 5 for copy, 10 for
    // XOR, 15 for OR and 5 for AND.
    PaintMixed(200, 100, 219, 119, 11);  // the screen under it, a different mix
    const auto before = PageCopy();
    ASSERT_TRUE(PutImage(200, 100, image, c.op));
    // The loops go one pixel past the 20x20 square on each side, to catch a paste that spills
    // over.
    for (int y = 99; y <= 120; ++y) {
      for (int x = 199; x <= 220; ++x) {
        const std::size_t i = static_cast<std::size_t>(y * ScreenWidth + x);
        const bool inside = x >= 200 && x < 220 && y >= 100 && y < 120;
        const std::uint8_t want =
            inside ? c.combine(before[i], image[4 + static_cast<std::size_t>((y - 100) * 20 + (x - 200))]) : before[i];
        ASSERT_EQ(At(x, y), want) << x << "," << y;
      }
    }
  }
}

TEST_F(GraphImages, XorTwiceRestoresTheScreen) {
  PaintMixed(0, 0, 19, 19, 2);
  const ImageHandle ball = Capture(0, 0, 19, 19);
  PaintMixed(300, 200, 340, 240, 9);
  const auto before = PageCopy();
  PutImage(312, 210, ball, XORPut);
  // Without this check a PutImage that drew nothing would pass the test.
  EXPECT_NE(PageCopy(), before);
  PutImage(312, 210, ball, XORPut);
  EXPECT_EQ(PageCopy(), before);
}

TEST_F(GraphImages, MaskThenImageClearsExactlyTheMasksBlackPixels) {
  // A 0/15 mask with a blob of black, and an image painted only where the mask is black.
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      // A disc of radius 7 round (9, 9), since 49 is 7 squared.
      const bool blob = (x - 9) * (x - 9) + (y - 9) * (y - 9) <= 49;
      PutPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), blob ? Colour::Black : Colour::White);
      // Inside the blob the colour runs from 1 to 15 and is never 0, so a painted pixel can't be
      // mistaken for one the mask merely cleared. Outside it is 0, which OR leaves without effect.
      PutPixel(static_cast<std::int16_t>(x + 40), static_cast<std::int16_t>(y),
               static_cast<std::int16_t>(blob ? 1 + (x + y) % 15 : 0));
    }
  }
  const ImageHandle mask = Capture(0, 0, 19, 19);
  const ImageHandle image = Capture(40, 0, 59, 19);
  PaintMixed(100, 100, 119, 119, 3);
  const auto before = PageCopy();
  PutImage(100, 100, mask, AndPut);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      const bool black = mask[4 + static_cast<std::size_t>(y * 20 + x)] == 0;
      const std::size_t i = static_cast<std::size_t>((100 + y) * ScreenWidth + 100 + x);
      ASSERT_EQ(At(100 + x, 100 + y), black ? 0 : before[i]) << x << "," << y;
    }
  }
  PutImage(100, 100, image, OrPut);
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 20; ++x) {
      const std::size_t k = static_cast<std::size_t>(4 + y * 20 + x);
      const std::size_t i = static_cast<std::size_t>((100 + y) * ScreenWidth + 100 + x);
      ASSERT_EQ(At(100 + x, 100 + y), mask[k] == 0 ? image[k] : before[i]) << x << "," << y;
    }
  }
}

TEST_F(GraphImages, PasteFollowsTheEdgeRules) {
  struct Case {
    std::int16_t x, y;
    int rowsDrawn;  // of the 10 rows, how many land on the page
  };
  const Case cases[] = {
      {0, 0, 10},     {630, 0, 10},    // touching the left and right edges: drawn whole
      {631, 0, 0},    {-1, 0, 0},      // passing the right edge, starting left of 0: not drawn
      {100, -1, 0},   {-32768, 5, 0},  // above 0, far left: not drawn
      {100, 470, 10}, {100, 471, 9},   // the bottom edge cuts rows off
      {100, 479, 1},  {100, 480, 0},  {100, 32767, 0},
  };
  ImageHandle image(ImageSize(0, 0, 9, 9));
  SetColor(0);
  PaintMixed(0, 0, 9, 9, 1);
  GetImage(0, 0, 9, 9, image);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    ClearDevice();
    // The result is true even for the cases that draw nothing: it reports that the buffer was
    // accepted, not that pixels landed.
    ASSERT_TRUE(PutImage(c.x, c.y, image, CopyPut));
    int rows = 0;
    for (int y = 0; y < PageRows; ++y) {
      bool any = false;
      // Counting non-black rows works because every row of the pattern has some colour other than
      // 0.
      for (int x = 0; x < ScreenWidth; ++x) any = any || At(x, y) != 0;
      rows += any ? 1 : 0;
    }
    EXPECT_EQ(rows, c.rowsDrawn);
    // Cases that draw nothing may have a corner off the page, where At must not read.
    if (c.rowsDrawn > 0) {
      EXPECT_EQ(At(c.x, c.y), image[4]);
    }
  }
}

TEST_F(GraphImages, BottomEdgeFollowsTheModesHeight) {
  SetGraphMode(ModeEgaHi);
  SetFillStyle(1, 9);
  Bar(0, 0, 3, 3);
  ImageHandle image(ImageSize(0, 0, 3, 3));
  GetImage(0, 0, 3, 3, image);
  ClearDevice();
  // The image is four rows high, so rows 347 to 349 land and the fourth, at 350, must be cut.
  PutImage(0, 347, image, CopyPut);
  EXPECT_EQ(GetPixel(0, 349), 9);
  for (int y = 350; y < PageRows; ++y) EXPECT_EQ(PagePixels(0)[y * ScreenWidth], 0) << y;
}

TEST_F(GraphImages, CaptureOutsideThePageStoresZeros) {
  SetColor(0);
  PaintMixed(0, 0, 639, 479, 4);
  struct Case {
    std::int16_t x1, y1, x2, y2;
  };
  // The last case is 101 by 32290 pixels, over three million bytes, of which only rows 478 and 479
  // up to column 639 lie on the page.
  const Case cases[] = {{-5, -5, 4, 4}, {630, 470, 649, 489}, {-32768, 0, -32760, 3}, {600, 478, 700, 32767}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1);
    const ImageHandle image = Capture(c.x1, c.y1, c.x2, c.y2);
    const int w = c.x2 - c.x1 + 1;
    // The counters are int, so stepping past a y2 of 32767 doesn't overflow.
    for (int y = c.y1; y <= c.y2; ++y) {
      for (int x = c.x1; x <= c.x2; ++x) {
        const bool on = x >= 0 && x < 640 && y >= 0 && y < 480;
        const std::uint8_t got = image[4 + static_cast<std::size_t>((y - c.y1) * w + (x - c.x1))];
        ASSERT_EQ(got, on ? At(x, y) : 0) << x << "," << y;
      }
    }
  }
}

TEST_F(GraphImages, CaptureAndPasteRoundTripBetweenPages) {
  PaintMixed(10, 10, 41, 73, 6);
  const ImageHandle image = Capture(10, 10, 41, 73);
  SetActivePage(1);
  ClearDevice();
  ASSERT_TRUE(PutImage(500, 400, image, CopyPut));
  // Comparing whole buffers checks the header as well as the pixels, so this rectangle must have
  // the same 32x64 size.
  EXPECT_EQ(Capture(500, 400, 531, 463), image);
  SetActivePage(0);
  // Page 0 must still hold the pattern after the clear and paste on page 1.
  EXPECT_EQ(Capture(10, 10, 41, 73), image);
}

TEST_F(GraphImages, BufferWhoseHeaderDisagreesWithItsSizeIsRefused) {
  ImageHandle good(ImageSize(0, 0, 4, 2));
  GetImage(0, 0, 4, 2, good);
  ImageHandle longer = good;
  longer.push_back(1);
  const ImageHandle shorter(good.begin(), good.end() - 1);
  ImageHandle claimsMore = good;
  claimsMore[1] = 1;  // width 261 in a 19-byte buffer
  // The sound buffer is 4 + 5 * 3 = 19 bytes. The bad ones are empty, shorter than a header, one
  // byte too long, one too short, and two with oversized claims; the last claims 65536 x 65536
  // pixels, a product that doesn't fit in 32 bits.
  const std::vector<ImageHandle> bad = {ImageHandle{}, ImageHandle{0, 0, 0}, longer,
                                        shorter,       claimsMore,           ImageHandle{0xFF, 0xFF, 0xFF, 0xFF, 7}};
  for (const ImageHandle& b : bad) {
    SCOPED_TRACE(b.size());
    const auto before = PageCopy();
    EXPECT_FALSE(ImageIsValid(b));
    EXPECT_FALSE(PutImage(10, 10, b, CopyPut));
    EXPECT_EQ(PageCopy(), before);
  }
  // The same call with the sound buffer succeeds, so the refusals came from the buffers and not
  // from the position.
  EXPECT_TRUE(PutImage(10, 10, good, CopyPut));
}

TEST_F(GraphImages, CaptureIntoATooSmallBufferWritesNothing) {
  PaintMixed(0, 0, 9, 9, 1);
  std::vector<std::uint8_t> small(50, 0xAB);  // a 10x10 capture needs 104
  GetImage(0, 0, 9, 9, small);
  // Fifty bytes would hold the header and some rows, yet not even those may be written. 0xAB lies
  // above the highest colour, 15, so a stored pixel would show.
  for (std::uint8_t b : small) ASSERT_EQ(b, 0xAB);
}

}  // namespace
