// The text check of the screen tests (see test_screen_text.h).
#include "support/test_screen_text.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "machine/graph.h"
#include "machine/numbers.h"

namespace {

// Checks a screen's texts by drawing them again and comparing pixels. A caller passes a copy of
// the visible page, and the check uses page 1 as scratch in two passes: first each text alone in
// white to find the box around its ink, then the boxes and texts together to build the expected
// picture. Copy and picture are compared inside each box, widened by one pixel, and a mismatch
// fails under the text's own label.
struct InkBox {
  // The box starts inside out, so the first lit pixel sets all four edges: a pixel at (12, 7)
  // gives 12, 7, 12, 7. With no ink x2 stays -1, which Empty tests.
  int x1 = ScreenWidth, y1 = 100000, x2 = -1, y2 = -1;
  bool Empty() const { return x2 < 0; }
};

void Draw(const ShownText& t, std::int16_t colour) {
  SetUserCharSize(t.multX, t.divX, t.multY, t.divY);
  SetTextStyle(t.font, 0, t.size);
  SetTextJustify(t.horiz, t.vert);
  SetColor(colour);
  OutTextXY(t.x, t.y, t.text);
}

std::vector<std::uint8_t> ScratchPage() {
  const std::uint8_t* p = PagePixels(1);
  return {p, p + static_cast<std::size_t>(ScreenWidth * ScreenHeight())};
}

}  // namespace

std::vector<std::uint8_t> VisiblePageNow() {
  const std::uint8_t* p = PagePixels(VisualPage());
  return {p, p + static_cast<std::size_t>(ScreenWidth * ScreenHeight())};
}

void ExpectTextsShown(const std::vector<std::uint8_t>& page, const std::vector<ShownText>& texts) {
  ASSERT_NE(VisualPage(), 1) << "the scratch page is on screen";
  ASSERT_EQ(page.size(), static_cast<std::size_t>(ScreenWidth * ScreenHeight()));
  SetActivePage(1);
  // Where each text's ink lies, drawn alone.
  std::vector<InkBox> boxes;
  for (const ShownText& t : texts) {
    ClearDevice();
    // White rather than the text's own colour, since a text drawn in colour 0 would leave no ink
    // to find.
    Draw(t, Colour::White);
    const std::vector<std::uint8_t> ink = ScratchPage();
    InkBox box;
    for (int y = 0; y < ScreenHeight(); ++y) {
      for (int x = 0; x < ScreenWidth; ++x) {
        if (ink[static_cast<std::size_t>(y * ScreenWidth + x)] == 0) continue;
        box = {std::min(box.x1, x), std::min(box.y1, y), std::max(box.x2, x), std::max(box.y2, y)};
      }
    }
    boxes.push_back(box);
  }
  // The screen as it should be around the texts: each box in its ground, then every text in its colour.
  ClearDevice();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (boxes[i].Empty()) continue;
    SetFillStyle(SolidFill, texts[i].ground);
    Bar(I16(boxes[i].x1 - 1), I16(boxes[i].y1 - 1), I16(boxes[i].x2 + 1), I16(boxes[i].y2 + 1));
  }
  // Texts go on after the last ground, because a bar drawn later would wipe out a neighbour's ink
  // where their boxes overlap.
  for (const ShownText& t : texts) Draw(t, t.colour);
  const std::vector<std::uint8_t> expected = ScratchPage();
  SetActivePage(0);

  for (std::size_t i = 0; i < texts.size(); ++i) {
    const InkBox& b = boxes[i];
    ASSERT_FALSE(b.Empty()) << texts[i].what << ": \"" << texts[i].text << "\" sets no pixel";
    int wrong = 0, firstX = -1, firstY = -1;
    for (int y = std::max(0, b.y1 - 1); y <= std::min(ScreenHeight() - 1, b.y2 + 1); ++y) {
      for (int x = std::max(0, b.x1 - 1); x <= std::min(ScreenWidth - 1, b.x2 + 1); ++x) {
        const std::size_t at = static_cast<std::size_t>(y * ScreenWidth + x);
        if (page[at] == expected[at]) continue;
        if (wrong++ == 0) {
          firstX = x;
          firstY = y;
        }
      }
    }
    // The message is evaluated just on failure, when firstX and firstY hold a real pixel and not
    // -1.
    EXPECT_EQ(wrong, 0) << texts[i].what << ": \"" << texts[i].text << "\" differs in " << wrong
                        << " pixels, the first at " << firstX << "," << firstY << " (shown "
                        << int(page[static_cast<std::size_t>(firstY * ScreenWidth + firstX)]) << ", expected "
                        << int(expected[static_cast<std::size_t>(firstY * ScreenWidth + firstX)]) << ")";
  }
}
