// The court picture: the scoreboard fascia, the crowd, the backboard with rim and net, and the
// wooden floor with its lines. Every place the match draws on is measured from the game's own
// texts and zone test, so the picture and the match agree.
#include <algorithm>
#include <cmath>
#include <string>

#include "brush.h"
#include "machine/graph.h"
#include "machine/numbers.h"
#include "pictures.h"
#include "play/court_geometry.h"
#include "shell/match_state.h"

namespace {

struct Box {
  int x1 = 10000, y1 = 10000, x2 = -10000, y2 = -10000;
  void Add(const Box& b) {
    x1 = std::min(x1, b.x1);
    y1 = std::min(y1, b.y1);
    x2 = std::max(x2, b.x2);
    y2 = std::max(y2, b.y2);
  }
};

// The pixels a text sets, found by drawing it on the scratch page; the caller sets the text style.
Box InkOf(int x, int y, const std::string& text) {
  SetActivePage(1);
  ClearDevice();
  SetColor(Colour::White);
  OutTextXY(I16(x), I16(y), text);
  Box box;
  const std::uint8_t* page = PagePixels(1);
  for (int row = 0; row < ScreenHeight(); ++row) {
    for (int col = 0; col < ScreenWidth; ++col) {
      if (page[row * ScreenWidth + col] != 0) box.Add(Box{col, row, col, row});
    }
  }
  SetActivePage(0);
  return box;
}

// Every score a match can show, 0 to 999, at the score's place.
Box ScoreInk(int x) {
  SetTextJustify(Justify::Left, Justify::Centre);
  SetUserCharSize(5, 6, 5, 6);
  SetTextStyle(3, 0, 0);
  Box box;
  for (int s = 0; s <= 999; ++s) box.Add(InkOf(x, 37, IntToStr(s)));
  return box;
}

Box ThreeInk(int x) {
  SetTextJustify(Justify::Centre, Justify::Top);
  SetUserCharSize(5, 6, 5, 6);
  SetTextStyle(1, 0, 0);
  return InkOf(x, 20, "Three!");
}

Box CornerFigureInk() {
  SetTextJustify(Justify::Left, Justify::Centre);
  SetTextStyle(3, 0, 3);
  return InkOf(20, 456, "00");
}

// A score panel in the side's colour, framed, with a margin around every score it must hold.
void ScorePanel(const Box& ink, int colour) {
  FillBox(ink.x1 - 7, ink.y1 - 5, ink.x2 + 7, ink.y2 + 5, 7);
  FillBox(ink.x1 - 5, ink.y1 - 3, ink.x2 + 5, ink.y2 + 3, colour);
}

// The crowd behind the baseline: rows of heads and shirts, the nearer rows drawn last.
void Crowd() {
  FillBox(0, 57, 639, 149, 0);
  for (int y = 60; y < 146; y += 12) FillBox(0, y + 10, 639, y + 11, 8);  // the tiers of the stands
  const int shirts[] = {1, 2, 3, 5, 4, 8, 7, 1, 9, 3, 5, 14, 12};
  const int skins[] = {6, 6, 6, 8, 14};
  for (int row = 0; row < 7; ++row) {
    const int y = 64 + row * 12;
    for (int x = 4 + (row % 2) * 7; x < 640; x += 14) {
      const int cx = x + ArtRandom(3) - 1;
      const int shirt = shirts[ArtRandom(static_cast<int>(std::size(shirts)))];
      FillBox(cx - 5, y + 4, cx + 5, y + 14, shirt);
      FillEllipse(cx, y, 3, 3, skins[ArtRandom(static_cast<int>(std::size(skins)))]);
      if (ArtRandom(9) == 0) FillBox(cx + 3, y - 7, cx + 5, y + 4, shirt);  // a waving arm
    }
  }
  // The advertising boards along the baseline.
  FillBox(0, 146, 639, 163, 1);
  DrawLine(0, 146, 639, 146, 9);
  SetTextJustify(Justify::Centre, Justify::Centre);
  SetTextStyle(2, 0, 5);
  SetColor(Colour::Yellow);
  for (int x = 80; x < 640; x += 160) OutTextXY(I16(x), 154, "RIMBLAZE");
}

// The wooden floor: boards running toward the viewer, in two shades, with staggered ends.
void Floor() {
  FillBox(0, FloorTop, 639, 479, 6);
  for (int x = 0; x < 640; x += 16) {
    // Grain along each board: short light and dark streaks.
    for (int k = 0; k < 11; ++k) {
      const int gx = x + 2 + ArtRandom(13);
      const int gy = FloorTop + ArtRandom(480 - FloorTop);
      const int len = 4 + ArtRandom(14);
      DrawLine(gx, gy, gx, std::min(479, gy + len), ArtRandom(5) < 2 ? 14 : 8);
    }
    DrawLine(x, FloorTop, x, 479, 8);
    for (int y = FloorTop + (x * 7) % 90; y <= 479; y += 90) DrawLine(x, y, x + 15, y, 8);
  }
  // The apron behind the baseline, darker than the court.
  DitherBox(0, FloorTop, 639, BaselineY - 1, 6, 8);
  DrawLine(0, FloorTop, 639, FloorTop, 0);
}

// The lane in front of the basket and the free-throw circle.
void Key() {
  FillBox(258, BaselineY + 1, 382, 340, 4);
  const int white = CourtLineColour;
  DrawLine(258, BaselineY, 258, 340, white, 3);
  DrawLine(382, BaselineY, 382, 340, white, 3);
  DrawLine(258, 340, 382, 340, white, 3);
  for (int t = -1; t <= 1; ++t) EllipseOutline(RimCentreX, 340, 62 + t, 26 + t, white);
  // The blocks along the lane.
  for (int y : {262, 292}) {
    FillBox(250, y, 256, y + 5, white);
    FillBox(384, y, 390, y + 5, white);
  }
  // The small circle under the basket.
  // The half circle under the basket, on the court side of the baseline only.
  for (int t = 0; t <= 1; ++t) {
    for (int i = 0; i < 400; ++i) {
      const double a = 3.14159265358979 * i / 399;
      const int x = RimCentreX + static_cast<int>(std::lround((30 + t) * std::cos(a)));
      const int y = BaselineY + static_cast<int>(std::lround((14 + t) * std::sin(a)));
      PutPixel(I16(x), I16(y), I16(white));
    }
  }
}

// The three-point line, painted where a player's feet stand when the zone test flips. The test is
// on the sprite's top-left corner (x, y); the feet are at (x + 16, y + 63). So the two diagonals
// |x - 310| + y = 550 become |fx - 326| + fy = 613, the bottom strip y = ThreeStripBound becomes
// fy = ThreeStripBound + 63 (the zone begins one row below), and the baseline corners (y < 202 with
// x < 30 or x > 559) become fy < 265 with fx < 46 or fx > 575.
void ThreePointLine() {
  const int white = CourtLineColour;
  const int strip = ThreeStripBound + 63;  // the last row of the feet outside the zone
  const int leftEnd = 326 - (613 - strip);
  const int rightEnd = 326 + (613 - strip);
  // Three one-pixel diagonals, one row apart, cover both sides of the flip.
  for (int d = -1; d <= 1; ++d) {
    DrawLine(0, 613 - 326 + d, leftEnd, strip + d, white);
    DrawLine(rightEnd, strip + d, 639, 613 - (639 - 326) + d, white);
  }
  FillBox(leftEnd, strip - 1, rightEnd, strip + 1, white);
  const int maxX = GetMaxX();
  // The corners: x < 30 puts the feet left of column 46; x > maxX - 80 right of column maxX - 64.
  FillBox(45, BaselineY, 46, 265, white);
  FillBox(0, 264, 46, 265, white);
  FillBox(maxX - 64, BaselineY, maxX - 63, 265, white);
  FillBox(maxX - 64, 264, maxX, 265, white);
}

void Boundary() {
  const int white = CourtLineColour;
  FillBox(0, BaselineY - 1, 639, BaselineY + 1, white);
  FillBox(1, BaselineY, 3, 479, white);
  FillBox(636, BaselineY, 638, 479, white);
}

// The backboard on its stanchion, the rim and the net through which a scored ball drops.
void Basket() {
  // The stanchion behind the baseline, padded at the foot.
  // A shadow behind the net so its strings stand out from the crowd; the pole shows below it.
  FillPolygon({{RimCentreX - RimHalfWidth - 1, RimY},
               {RimCentreX + RimHalfWidth + 2, RimY},
               {RimCentreX + 15, NetBottomY + 2},
               {RimCentreX - 14, NetBottomY + 2}},
              0);
  FillBox(314, NetBottomY + 3, 326, 190, 7);
  DrawLine(314, NetBottomY + 3, 314, 190, 8);
  FillBox(292, 188, 348, BaselineY - 3, 1);
  FillBox(292, 188, 348, 192, 9);
  // The board: white with a red frame and the target square above the rim.
  FillBox(BackboardLeft, BackboardTop, BackboardRight, BackboardBottom, 7);
  FillBox(BackboardLeft + 3, BackboardTop + 3, BackboardRight - 3, BackboardBottom - 3, 15);
  FillBox(BackboardLeft + 6, BackboardTop + 6, BackboardRight - 6, BackboardTop + 7, 4);
  FillBox(BackboardLeft + 6, BackboardBottom - 7, BackboardRight - 6, BackboardBottom - 6, 4);
  FillBox(BackboardLeft + 6, BackboardTop + 6, BackboardLeft + 7, BackboardBottom - 6, 4);
  FillBox(BackboardRight - 7, BackboardTop + 6, BackboardRight - 6, BackboardBottom - 6, 4);
  const int sq = 17;
  FillBox(RimCentreX - sq, RimY - 28, RimCentreX + sq, RimY - 27, 4);
  FillBox(RimCentreX - sq, RimY - 28, RimCentreX - sq + 1, RimY - 2, 4);
  FillBox(RimCentreX + sq - 1, RimY - 28, RimCentreX + sq, RimY - 2, 4);
  // The bracket and the rim, seen a little from above.
  FillBox(RimCentreX - 4, RimY - 3, RimCentreX + 4, RimY, 8);
  // The net, narrowing downwards, laced with diagonals.
  const int topY = RimY + 2;
  for (int k = 0; k <= 6; ++k) {
    const int xTop = RimCentreX - RimHalfWidth + 2 + k * 6;
    const int xBottom = RimCentreX - 11 + k * 11 / 3;
    DrawLine(xTop, topY, xBottom, NetBottomY, 15);
    if (k < 6) {
      DrawLine(xTop, topY, RimCentreX - 11 + (k + 1) * 11 / 3, NetBottomY, 7);
      DrawLine(xTop + 6, topY, xBottom, NetBottomY, 7);
    }
  }
  EllipseOutline(RimCentreX, RimY + 1, RimHalfWidth - 1, 4, 4);
  for (int t = -1; t <= 1; ++t) EllipseOutline(RimCentreX, RimY, RimHalfWidth + (t < 0 ? 0 : t), 4 + t, 12);
}

// The black fascia along the top with the two score panels and the plate behind the "00".
void Scoreboard() {
  // "Three!" is drawn in white and erased in black, so its place stays black.
  for (int x : {170, 470}) {
    const Box three = ThreeInk(x);
    FillBox(three.x1 - 4, three.y1 - 3, three.x2 + 4, three.y2 + 3, 0);
  }
  ScorePanel(ScoreInk(62), 10);
  ScorePanel(ScoreInk(524), 12);
  const Box corner = CornerFigureInk();
  FillBox(corner.x1 - 6, corner.y1 - 5, corner.x2 + 6, corner.y2 + 5, 8);
  FillBox(corner.x1 - 4, corner.y1 - 3, corner.x2 + 4, corner.y2 + 3, 0);
}

}  // namespace

void DrawCourtPicture() {
  SetActivePage(0);
  ClearDevice();
  Crowd();
  Floor();
  Key();
  Boundary();
  ThreePointLine();
  FillBox(0, 0, 639, 56, 0);  // the fascia along the top
  DrawLine(0, 56, 639, 56, 8);
  Basket();
  Scoreboard();
}
