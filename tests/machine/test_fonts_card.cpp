// A card of every font at several sizes and every primitive, written as font_card.png for a
// person to look at; it also checks the card came out with ink in every band.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "host/png_capture.h"
#include "machine/graph.h"
#include "support/test_support.h"

namespace {

using I = std::int16_t;

int InkRows(int y1, int y2) {
  int rows = 0;
  for (int y = y1; y <= y2; ++y) {
    bool any = false;
    for (int x = 0; x < ScreenWidth && !any; ++x) any = GetPixel(static_cast<I>(x), static_cast<I>(y)) != 0;
    rows += any ? 1 : 0;
  }
  return rows;
}

TEST(FontCard, EveryFontAndPrimitiveOnOnePage) {
  SetGraphMode(ModeVgaHi);
  struct Band {
    I font;
    const char* name;
  };
  const Band bands[] = {{0, "0 bitmap"},         {1, "1 triplex"}, {2, "2 small"},   {3, "3 sans serif"},
                        {7, "7 triplex script"}, {8, "8 complex"}, {9, "9 european"}};
  SetTextJustify(0, 2);
  int y = 4;
  for (const Band& band : bands) {
    SCOPED_TRACE(band.name);
    const int top = y;
    SetTextStyle(0, 0, 1);
    SetColor(7);
    OutTextXY(2, static_cast<I>(y), band.name);
    // Samples at growing sizes, as many as fit beside the label.
    int x = 140, tallest = 8;
    const std::uint16_t sizes[] = {1, 2, 4, 6};
    const char* samples[] = {"Field Goals : 100%", "Get Ready!", "Aa9", "Rim"};
    for (int i = 0; i < 4; ++i) {
      SetTextStyle(band.font, 0, sizes[i]);
      const int width = TextWidth(samples[i]);
      if (x + width > 636) break;
      SetColor(static_cast<I>(10 + i));
      OutTextXY(static_cast<I>(x), static_cast<I>(y), samples[i]);
      x += width + 14;
      tallest = std::max<int>(tallest, TextHeight("M") * 4 / 3);
    }
    y += tallest + 10;
    EXPECT_GT(InkRows(top, y - 1), 5);
  }
  // The primitives along the bottom: thin and thick lines, boxes, a Bar3D, rings and the ball.
  const int top = y;
  SetColor(15);
  SetLineStyle(0, 0, 1);
  Line(10, static_cast<I>(y), 90, static_cast<I>(y + 40));
  SetLineStyle(0, 0, 3);
  Line(100, static_cast<I>(y), 180, static_cast<I>(y + 40));
  SetLineStyle(0, 0, 1);
  SetColor(12);
  Rectangle(200, static_cast<I>(y), 260, static_cast<I>(y + 40));
  SetFillStyle(1, 2);
  Bar(270, static_cast<I>(y), 320, static_cast<I>(y + 40));
  SetColor(11);
  SetFillStyle(1, 1);
  SetLineStyle(0, 0, 3);
  Bar3D(340, static_cast<I>(y + 8), 420, static_cast<I>(y + 40), 6, true);
  SetLineStyle(0, 0, 1);
  SetColor(14);
  for (std::uint16_t r = 2; r <= 20; r += 6) Circle(470, static_cast<I>(y + 20), r);
  SetColor(4);
  for (std::uint16_t r = 1; r <= 8; ++r) Circle(530, static_cast<I>(y + 20), r);
  for (int c = 0; c < 16; ++c) {
    SetFillStyle(1, static_cast<I>(c));
    Bar(static_cast<I>(560 + (c % 4) * 18), static_cast<I>(y + (c / 4) * 12), static_cast<I>(575 + (c % 4) * 18),
        static_cast<I>(y + 9 + (c / 4) * 12));
  }
  EXPECT_LT(y + 50, 480) << "the card runs off the page";
  EXPECT_GT(InkRows(top, top + 40), 30);
  EXPECT_TRUE(WriteVisiblePng(ArtifactPath("font_card.png")));
}

}  // namespace
