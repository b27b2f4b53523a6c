// The court picture: the scoreboard fascia, the crowd, the backboard with rim and net, and the
// wooden floor with its lines. Every place the match draws on is measured from the game's own
// texts and zone test, so the picture and the match agree.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "brush.h"
#include "machine/graph.h"
#include "machine/numbers.h"
#include "pictures.h"
#include "play/court_geometry.h"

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
    // A row without ink is passed over eight pixels at a time (the page drawn in the browser measures a
    // thousand scores so as it starts).
    const std::uint8_t* pixels = page + row * ScreenWidth;
    std::uint64_t ink = 0;
    for (int col = 0; col < ScreenWidth && ink == 0; col += 8) std::memcpy(&ink, pixels + col, sizeof ink);
    if (ink == 0) continue;
    for (int col = 0; col < ScreenWidth; ++col) {
      if (pixels[col] != 0) box.Add(Box{col, row, col, row});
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
  FillBox(ink.x1 - 7, ink.y1 - 5, ink.x2 + 7, ink.y2 + 5, Colour::LightGrey);
  FillBox(ink.x1 - 5, ink.y1 - 3, ink.x2 + 5, ink.y2 + 3, colour);
}

// The crowd behind the baseline: rows of heads and shirts, the nearer rows drawn last.
void Crowd() {
  FillBox(0, 57, 639, 149, Colour::Black);
  for (int y = 60; y < 146; y += 12) FillBox(0, y + 10, 639, y + 11, Colour::DarkGrey);  // the tiers of the stands
  // No red shirts: a shot flies the red ball over the stands.
  const int shirts[] = {Colour::Blue,         Colour::Green,    Colour::Cyan,      Colour::Magenta,
                        Colour::LightGreen,   Colour::DarkGrey, Colour::LightGrey, Colour::Blue,
                        Colour::LightBlue,    Colour::Cyan,     Colour::Magenta,   Colour::Yellow,
                        Colour::LightMagenta, Colour::LightCyan};
  const int skins[] = {Colour::Brown, Colour::Brown, Colour::Brown, Colour::DarkGrey, Colour::Yellow};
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
  FillBox(0, 146, 639, 163, Colour::Blue);
  DrawLine(0, 146, 639, 146, Colour::LightBlue);
  SetTextJustify(Justify::Centre, Justify::Centre);
  SetTextStyle(2, 0, 5);
  SetColor(Colour::Yellow);
  for (int x = 80; x < 640; x += 160) OutTextXY(I16(x), 154, "RIMBLAZE");
}

// The wooden floor: light maple boards running toward the viewer, with dotted seams, staggered
// board ends and a few long, faint streaks of grain. The sprites are drawn in brown, blue, green,
// red, light red and magenta; the wood keeps clear of all of them but a little brown in the grain,
// so a player's skin and shirt and the ball stand out wherever they go.
void Floor() {
  // Yellow with a quarter of light magenta blends to a warm light wood.
  SprinkleBox(0, BaselineY, 639, 479, Colour::Yellow, Colour::LightMagenta);
  for (int x = 0; x < 640; x += 16) {
    // The seam between two boards, dotted so it stays soft.
    for (int y = BaselineY; y <= 479; y += 2) PutPixel(I16(x), I16(y), Colour::DarkGrey);
    for (int y = BaselineY + (x * 7) % 90; y <= 479; y += 90) {
      for (int e = x; e < x + 16; e += 2) PutPixel(I16(e), I16(y), Colour::DarkGrey);
    }
    // Three streaks of grain per board, wandering a pixel now and then, on every other row.
    for (int k = 0; k < 3; ++k) {
      int gx = x + 3 + ArtRandom(11);
      const int gy = BaselineY + ArtRandom(480 - BaselineY);
      const int len = 40 + ArtRandom(100);
      const int colour = k == 0 ? Colour::DarkGrey : Colour::Brown;
      for (int y = gy; y < std::min(480, gy + len); ++y) {
        if (ArtRandom(14) == 0) gx += ArtRandom(2) * 2 - 1;
        gx = std::clamp(gx, x + 2, x + 14);
        if ((y & 1) != 0) PutPixel(I16(gx), I16(y), I16(colour));
      }
    }
  }
  // The apron behind the baseline, painted teal like the lane and darkened.
  DitherBox(0, FloorTop, 639, BaselineY - 1, Colour::Cyan, Colour::DarkGrey);
  DrawLine(0, FloorTop, 639, FloorTop, Colour::Black);
}

// The lane in front of the basket and the free-throw circle.
void Key() {
  FillBox(258, BaselineY + 1, 382, 340, Colour::Cyan);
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
  // A shadow behind the net so its strings stand out from the crowd; the pole shows below it.
  FillPolygon({{RimCentreX - RimHalfWidth - 1, RimY},
               {RimCentreX + RimHalfWidth + 2, RimY},
               {RimCentreX + 15, NetBottomY + 2},
               {RimCentreX - 14, NetBottomY + 2}},
              Colour::Black);
  FillBox(314, NetBottomY + 3, 326, 190, Colour::LightGrey);
  DrawLine(314, NetBottomY + 3, 314, 190, Colour::DarkGrey);
  // The stanchion's pad at the foot, dark grey: the computer stands in front of it at the hoop, and
  // its blue shirt and green shorts show clearly there.
  FillBox(292, 188, 348, BaselineY - 3, Colour::DarkGrey);
  FillBox(292, 188, 348, 192, Colour::LightGrey);
  // The board: smoked glass in a white frame, with the shooter's square outlined above the rim. The
  // scored ball is drawn over it with XOR, and red over dark grey shows light red, so the ball keeps
  // its colour all the way down; over white it would turn light cyan.
  FillBox(BackboardLeft, BackboardTop, BackboardRight, BackboardBottom, Colour::LightGrey);
  FillBox(BackboardLeft + 1, BackboardTop + 1, BackboardRight - 1, BackboardBottom - 1, Colour::White);
  FillBox(BackboardLeft + 4, BackboardTop + 4, BackboardRight - 4, BackboardBottom - 4, Colour::DarkGrey);
  // Glints on the glass, clear of the column the ball drops through.
  for (int k = 0; k < 3; ++k) {
    DrawLine(BackboardLeft + 8 + 5 * k, BackboardTop + 26, BackboardLeft + 22 + 5 * k, BackboardTop + 8,
             Colour::LightGrey);
    DrawLine(BackboardRight - 26 + 5 * k, BackboardBottom - 8, BackboardRight - 12 + 5 * k, BackboardBottom - 26,
             Colour::LightGrey);
  }
  const int sq = 17;
  FillBox(RimCentreX - sq, RimY - 28, RimCentreX + sq, RimY - 27, Colour::White);
  FillBox(RimCentreX - sq, RimY - 28, RimCentreX - sq + 1, RimY - 2, Colour::White);
  FillBox(RimCentreX + sq - 1, RimY - 28, RimCentreX + sq, RimY - 2, Colour::White);
  // The plate that holds the rim, over the board's lower edge, and its bracket.
  FillBox(RimCentreX - 10, BackboardBottom - 5, RimCentreX + 10, BackboardBottom, Colour::DarkGrey);
  FillBox(RimCentreX - 4, RimY - 3, RimCentreX + 4, RimY, Colour::DarkGrey);
  // The net, narrowing downwards, laced with diagonals.
  const int topY = RimY + 2;
  for (int k = 0; k <= 6; ++k) {
    const int xTop = RimCentreX - RimHalfWidth + 2 + k * 6;
    const int xBottom = RimCentreX - 11 + k * 11 / 3;
    DrawLine(xTop, topY, xBottom, NetBottomY, Colour::White);
    if (k < 6) {
      // The lacing in dark grey, over which the dropping ball stays red.
      DrawLine(xTop, topY, RimCentreX - 11 + (k + 1) * 11 / 3, NetBottomY, Colour::DarkGrey);
      DrawLine(xTop + 6, topY, xBottom, NetBottomY, Colour::DarkGrey);
    }
  }
  // The rim, seen a little from above: one pixel at the back, two at the front, so where the ball
  // drops through it the ring crosses the ball in thin dark lines.
  EllipseOutline(RimCentreX, RimY, RimHalfWidth, 4, Colour::LightRed);
  EllipseArc(RimCentreX, RimY, RimHalfWidth + 1, 5, 0.0, 3.14159265358979, Colour::LightRed);
}

// The black fascia along the top with the two score panels and the plate behind the "00".
void Scoreboard() {
  // "Three!" is drawn in white and erased in black, so its place stays black.
  for (int x : {170, 470}) {
    const Box three = ThreeInk(x);
    FillBox(three.x1 - 4, three.y1 - 3, three.x2 + 4, three.y2 + 3, Colour::Black);
  }
  ScorePanel(ScoreInk(62), Colour::LightGreen);
  ScorePanel(ScoreInk(524), Colour::LightRed);
  const Box corner = CornerFigureInk();
  FillBox(corner.x1 - 6, corner.y1 - 5, corner.x2 + 6, corner.y2 + 5, Colour::DarkGrey);
  FillBox(corner.x1 - 4, corner.y1 - 3, corner.x2 + 4, corner.y2 + 3, Colour::Black);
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
  FillBox(0, 0, 639, 56, Colour::Black);  // the fascia along the top
  DrawLine(0, 56, 639, 56, Colour::DarkGrey);
  Basket();
  Scoreboard();
}
