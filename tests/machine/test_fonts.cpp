// Text: erasing by redrawing in colour 0, justification against the measured size, the bitmap
// font's whole-number magnification, and every screen's texts fitting where the game puts them.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/graph.h"

namespace {

using I = std::int16_t;

struct Ink {
  int x1 = INT_MAX, y1 = INT_MAX, x2 = INT_MIN, y2 = INT_MIN;
  int count = 0;
};

Ink InkOfPage() {
  Ink ink;
  const std::uint8_t* page = PagePixels(ActivePage());
  for (int y = 0; y < ScreenHeight(); ++y) {
    for (int x = 0; x < ScreenWidth; ++x) {
      if (page[y * ScreenWidth + x] == 0) continue;
      ink.x1 = std::min(ink.x1, x);
      ink.x2 = std::max(ink.x2, x);
      ink.y1 = std::min(ink.y1, y);
      ink.y2 = std::max(ink.y2, y);
      ++ink.count;
    }
  }
  return ink;
}

// Draws one text on a cleared page with the given style and returns its ink.
Ink InkOf(I font, std::uint16_t size, I h, I v, I x, I y, const std::string& text) {
  ClearDevice();
  SetTextStyle(font, 0, size);
  SetTextJustify(h, v);
  SetColor(15);
  OutTextXY(x, y, text);
  return InkOfPage();
}

constexpr I Fonts[] = {0, 1, 2, 3, 7, 8, 9};

class Fonts_ : public ::testing::Test {
 protected:
  void SetUp() override { SetGraphMode(ModeVgaHi); }
};

TEST_F(Fonts_, RedrawingInColourZeroErasesEveryPixel) {
  const std::uint16_t sizes[] = {1, 2, 4, 7, 10, 0};
  const std::string text = "Wj@8 Field Goals : 100% <Enter>";
  SetUserCharSize(5, 6, 3, 2);
  for (I font : Fonts) {
    for (std::uint16_t size : sizes) {
      for (I h = 0; h <= 2; ++h) {
        SCOPED_TRACE(testing::Message() << "font " << font << " size " << size << " justify " << h);
        const Ink ink = InkOf(font, size, h, static_cast<I>(h == 2 ? 0 : 1), 320, 240, text);
        ASSERT_GT(ink.count, 20);
        SetColor(0);
        OutTextXY(320, 240, text);
        ASSERT_EQ(InkOfPage().count, 0);
      }
    }
  }
}

TEST_F(Fonts_, JustificationPlacesTheCapitalAgainstTheMeasuredBox) {
  for (I font : Fonts) {
    for (const std::uint16_t size : {std::uint16_t{1}, std::uint16_t{4}, std::uint16_t{8}}) {
      SCOPED_TRACE(testing::Message() << "font " << font << " size " << size);
      SetTextStyle(font, 0, size);
      const int h = TextHeight("M"), w = TextWidth("MM");
      ASSERT_GT(h, 0);
      ASSERT_GE(w, TextWidth("M"));
      // The script's capitals reach back under the letter before (its letters join); the bitmap
      // font's cell keeps its last row free below the capital.
      const int overhang = font == 7 ? 2 + w / 20 : 0;
      const int freeRows = font == 0 ? size : 0;
      const Ink top = InkOf(font, size, 0, 2, 300, 200, "MM");
      EXPECT_EQ(top.y1, 200);
      EXPECT_GE(top.x1, 300 - overhang);
      EXPECT_LE(top.x2, 300 + w);
      EXPECT_EQ(top.y2 - top.y1, font == 0 ? h - 1 - freeRows : h);
      const Ink bottom = InkOf(font, size, 2, 0, 300, 200, "MM");
      EXPECT_EQ(bottom.y2, 200 - freeRows);
      EXPECT_LE(bottom.x2, 300);
      EXPECT_GE(bottom.x1, 300 - w - overhang);
      const Ink centre = InkOf(font, size, 1, 1, 300, 200, "MM");
      EXPECT_NEAR((centre.y1 + centre.y2 + freeRows) / 2.0, 200, 1.0);
      EXPECT_NEAR((centre.x1 + centre.x2) / 2.0, 300, 2.0 + w / 8.0);
    }
  }
}

TEST_F(Fonts_, BitmapFontMagnifiesByWholeMultiples) {
  const std::string text = "Aq7";
  for (const std::uint16_t n : {std::uint16_t{2}, std::uint16_t{5}, std::uint16_t{7}}) {
    SCOPED_TRACE(n);
    ClearDevice();
    SetTextJustify(0, 2);
    SetTextStyle(0, 0, 1);
    OutTextXY(0, 0, text);
    std::vector<std::uint8_t> small(PagePixels(0), PagePixels(0) + ScreenWidth * 8);
    ClearDevice();
    SetTextStyle(0, 0, n);
    EXPECT_EQ(TextWidth(text), 24 * n);
    EXPECT_EQ(TextHeight(text), 8 * n);
    OutTextXY(0, 100, text);
    for (int y = 0; y < 8 * n; ++y)
      for (int x = 0; x < 24 * n; ++x)
        ASSERT_EQ(GetPixel(static_cast<I>(x), static_cast<I>(100 + y)),
                  small[static_cast<std::size_t>((y / n) * ScreenWidth + x / n)]);
  }
}

TEST_F(Fonts_, UserScaleStretchesEachAxisOnItsOwn) {
  SetTextStyle(1, 0, 4);
  const int w = TextWidth("Get Ready!"), h = TextHeight("M");
  SetUserCharSize(5, 6, 3, 2);
  SetTextStyle(1, 0, 0);
  EXPECT_NEAR(TextWidth("Get Ready!"), w * 5 / 6.0, 1.0);
  EXPECT_NEAR(TextHeight("M"), h * 3 / 2.0, 1.0);
  SetUserCharSize(1, 0, 1, 0);  // a zero divisor counts as one
  EXPECT_EQ(TextHeight("M"), h);
}

TEST_F(Fonts_, OddTextsAreSafe) {
  for (I font : Fonts) {
    SetTextStyle(font, 0, 4);
    EXPECT_EQ(TextWidth(""), 0);
    std::string all;
    for (int c = 0; c < 256; ++c) all.push_back(static_cast<char>(c));
    OutTextXY(-30000, 30000, all);
    OutTextXY(0, 100, all);
    EXPECT_GT(TextWidth(all), 0);
    EXPECT_EQ(TextWidth(std::string(5000, 'W')), 32767);  // wider than 16 bits: held at the largest
  }
}

// Each screen's texts, placed as the game places them, stay inside the room the screen gives them.
TEST_F(Fonts_, EveryScreensTextsFitWhereTheGamePutsThem) {
  // Title: the options' labels end before their values; the name row and "Get Ready!" fit above the bottom.
  SetTextStyle(2, 0, 8);
  const int h = TextHeight("M");
  const int y0 = 135 + h + 25;
  struct Row {
    const char* label;
    int valueX;
    const char* widest;
  };
  const Row rows[] = {{"Play to :", 135, "200"},       {"Game Speed :", 190, "Normal"},
                      {"CPU Skill :", 165, "Medium"},  {"Winner's Outs :", 220, "Yes"},
                      {"Music & Sound :", 230, "Off"}, {"Enter your name :", 260, "WWWWWW"}};
  int previousBottom = 0;
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(rows[i].label);
    const Ink label = InkOf(2, 8, 0, 1, 0, static_cast<I>(y0 + 40 * i), rows[i].label);
    EXPECT_LT(label.x2 + 8, rows[i].valueX);
    const Ink value = InkOf(2, 8, 0, 1, static_cast<I>(rows[i].valueX), static_cast<I>(y0 + 40 * i), rows[i].widest);
    EXPECT_LT(value.x2, 639);
    EXPECT_GT(std::min(label.y1, value.y1), previousBottom);
    previousBottom = std::max(label.y2, value.y2);
  }
  const Ink credit = InkOf(7, 4, 1, 1, 319, 135, "by Velmarin");
  EXPECT_LT(credit.y2, y0 - h / 2);
  SetUserCharSize(5, 6, 3, 2);
  const Ink ready = InkOf(1, 0, 1, 2, 319, static_cast<I>(y0 + 200 + 26 + h / 2), "Get Ready!");
  EXPECT_GT(ready.y1, previousBottom);
  EXPECT_LT(ready.y2, 479);
  const Ink welcome = InkOf(3, 8, 1, 1, 319, 15, "Welcome to");
  EXPECT_GE(welcome.y1, 0);
  const Ink title = InkOf(3, 10, 1, 1, 319, 50, "RIMBLAZE");
  EXPECT_GT(title.x1, 0);
  EXPECT_LT(title.x2, 639);
  EXPECT_GE(title.y1, 0);
  EXPECT_LT(title.y2, credit.y1);

  // Court: names and scores inside the fascia (rows 0 to 55), "Out of Bounds" inside its frame.
  SetUserCharSize(5, 8, 5, 8);
  const Ink name = InkOf(1, 0, 0, 1, 61, 11, "WWWWWW");
  EXPECT_GE(name.y1, 0);
  SetUserCharSize(5, 6, 5, 6);
  const Ink score = InkOf(3, 0, 0, 1, 62, 37, "888");
  EXPECT_GT(score.y1, name.y2);
  EXPECT_LT(score.y2, 52);
  const Ink three = InkOf(1, 0, 1, 2, 170, 20, "Three!");
  EXPECT_GT(three.x1, name.x2);  // beside the longest name, not over it
  EXPECT_LT(three.y2, 56);
  const Ink out = InkOf(1, 0, 1, 2, 322, 222, "Out of Bounds");
  EXPECT_GT(out.x1, 210);
  EXPECT_LT(out.x2, 428);
  EXPECT_LT(out.y2, 257);
  const Ink corner = InkOf(3, 3, 0, 1, 20, 456, "00");
  EXPECT_LT(corner.y2, 479);

  // Game over: the three lines apart, the score line inside the screen.
  const Ink gameOver = InkOf(0, 7, 1, 2, 319, 120, "GAME OVER");
  SetUserCharSize(5, 6, 5, 6);
  const Ink finalScore = InkOf(1, 0, 1, 2, 319, 240, "Final Score");
  const Ink scoreLine = InkOf(1, 0, 1, 2, 319, 280, "WWWWWW: 200   CPU: 200");
  const Ink enter = InkOf(8, 2, 1, 2, 319, 420, "Press <Enter> to View Stats");
  EXPECT_LT(gameOver.y2, finalScore.y1);
  EXPECT_LT(finalScore.y2, scoreLine.y1);
  EXPECT_GT(scoreLine.x1, 0);
  EXPECT_LT(scoreLine.x2, 639);
  EXPECT_LT(scoreLine.y2, enter.y1);
  EXPECT_LT(enter.y2, 479);

  // Statistics: headings in the band, rows inside their column and apart, the prompt in its box.
  for (int x : {13, 329}) {
    const int columnEnd = x == 13 ? 314 : 634;
    const Ink heading = InkOf(1, 5, 0, 1, static_cast<I>(x), 27, "WWWWWW  200");
    EXPECT_GT(heading.y1, 7);
    EXPECT_LT(heading.y2, 58);
    EXPECT_LT(heading.x2, columnEnd);
    const Ink row = InkOf(9, 1, 0, 1, static_cast<I>(x), 247, "3 - Pointers : 200");
    EXPECT_LT(row.x2, columnEnd);
    EXPECT_LT(row.y2 - row.y1, 35);
  }
  const Ink press = InkOf(1, 3, 0, 1, 234, 439, "Press <Space>");
  EXPECT_GT(press.y1, 428);
  EXPECT_LT(press.y2, 460);
  EXPECT_LT(press.x2, 399);
}

}  // namespace
