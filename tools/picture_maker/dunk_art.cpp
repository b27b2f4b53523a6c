// The splash picture: a player in the human's colours rising to slam the ball through the hoop,
// under the arena lights, with the game's name above the crowd.
#include <algorithm>
#include <cmath>
#include <vector>

#include "brush.h"
#include "machine/graph.h"
#include "machine/numbers.h"
#include "pictures.h"

namespace {

// A limb or body part as a rounded bar from (x1, y1) to (x2, y2), outlined in black.
void Limb(int x1, int y1, int x2, int y2, int width, int colour, int outline = 2) {
  const double dx = x2 - x1, dy = y2 - y1;
  const double len = std::sqrt(dx * dx + dy * dy);
  for (int pass = 0; pass < 2; ++pass) {
    const double half = width / 2.0 + (pass == 0 ? outline : 0);
    const int c = pass == 0 ? 0 : colour;
    const int nx = static_cast<int>(std::lround(-dy / len * half));
    const int ny = static_cast<int>(std::lround(dx / len * half));
    FillPolygon({{x1 + nx, y1 + ny}, {x2 + nx, y2 + ny}, {x2 - nx, y2 - ny}, {x1 - nx, y1 - ny}}, c);
    const int r = static_cast<int>(std::lround(half));
    FillEllipse(x1, y1, r, r, c);
    FillEllipse(x2, y2, r, r, c);
  }
}

void OutlinedPolygon(const std::vector<Pt>& points, int colour) {
  for (int dx = -2; dx <= 2; dx += 2) {
    for (int dy = -2; dy <= 2; dy += 2) {
      std::vector<Pt> moved = points;
      for (Pt& p : moved) p = {p.x + dx, p.y + dy};
      FillPolygon(moved, 0);
    }
  }
  FillPolygon(points, colour);
}

// The dark arena with beams of light falling on the floor.
void Arena() {
  DitherBox(0, 0, 639, 400, 0, 1);
  FillBox(0, 0, 639, 90, 0);
  for (int beam = 0; beam < 3; ++beam) {
    const int top = 120 + beam * 200;
    for (int y = 90; y <= 400; ++y) {
      const int half = 12 + (y - 90) / 3;
      for (int x = top - half; x <= top + half; ++x) {
        if (x >= 0 && x < 640 && (x + 2 * y) % 3 == 0 && GetPixel(I16(x), I16(y)) != 9) PutPixel(I16(x), I16(y), 9);
      }
    }
  }
  for (int beam = 0; beam < 3; ++beam) {  // the lamps the beams come from
    FillEllipse(120 + beam * 200, 88, 16, 5, 7);
    FillEllipse(120 + beam * 200, 89, 10, 3, 15);
  }
  // The crowd in the dark, heads and shoulders against the stands.
  for (int row = 0; row < 4; ++row) {
    const int y = 318 + row * 20;
    for (int x = (row % 2) * 9; x < 640; x += 18) {
      const int cx = x + ArtRandom(5) - 2;
      static constexpr int shirts[] = {1, 8, 5, 4, 2, 3, 8};
      const int shirt = shirts[ArtRandom(7)];
      FillEllipse(cx, y + 16, 9, 8, shirt);
      FillEllipse(cx, y, 5, 6, ArtRandom(3) == 0 ? 8 : 6);
    }
  }
  // The floor, its boards running toward the far wall, with the lights mirrored in it.
  FillBox(0, 398, 639, 479, 6);
  for (int k = -12; k <= 24; ++k) DrawLine(320 + k * 12, 398, 320 + k * 60, 479, 8);
  for (int y = 400; y < 480; y += 2) {
    for (int x = 0; x < 640; ++x) {
      if ((x * 7 + y * 13) % 11 == 0) PutPixel(I16(x), I16(y), 14);
    }
  }
  FillBox(0, 396, 639, 399, 15);
  FillEllipse(350, 450, 110, 14, 8);  // the player's shadow, far below him
}

void Hoop() {
  // The glass board on its arm from the right.
  FillBox(600, 60, 639, 74, 7);
  FillBox(380, 30, 600, 170, 15);
  DitherBox(386, 36, 594, 164, 11, 3);
  FillBox(386, 36, 594, 39, 15);
  FillBox(386, 161, 594, 164, 15);
  FillBox(440, 100, 520, 104, 15);
  FillBox(440, 100, 444, 160, 15);
  FillBox(516, 100, 520, 160, 15);
  // The net below the rim.
  for (int k = 0; k <= 8; ++k) {
    const int top = 424 + k * 12;
    const int bottom = 444 + k * 7;
    DrawLine(top, 190, bottom, 262, 15);
    if (k < 8) {
      DrawLine(top, 190, 444 + (k + 1) * 7, 262, 7);
      DrawLine(top + 12, 190, bottom, 262, 7);
    }
  }
  for (int t = 0; t < 4; ++t) EllipseOutline(472, 190 + t / 2, 50 - t % 2, 10, 12);
}

void Ball(int cx, int cy, int r) {
  FillEllipse(cx, cy, r + 2, r + 2, 0);
  FillEllipse(cx, cy, r, r, 4);
  FillEllipse(cx - r / 3, cy - r / 3, r / 3, r / 4, 12);
  DrawLine(cx - r, cy, cx + r, cy, 0);
  DrawLine(cx, cy - r, cx, cy + r, 0);
  EllipseOutline(cx, cy, r / 2, r, 0);
}

// The leaping player: trailing arm and leg first, then the body, the leading leg, the head and the
// arm that brings the ball down through the rim.
void Player() {
  // Speed lines behind him.
  for (int k = 0; k < 6; ++k) DrawLine(180 + k * 8, 200 + k * 22, 290 + k * 4, 190 + k * 22, 15);
  Limb(372, 186, 332, 214, 16, 6);  // back upper arm
  Limb(332, 214, 300, 200, 14, 6);  // back forearm, thrown out for balance
  FillEllipse(296, 199, 9, 8, 0);
  FillEllipse(296, 199, 7, 6, 6);
  Limb(352, 296, 318, 344, 22, 6);                                                                // trailing thigh
  Limb(318, 344, 268, 372, 18, 6);                                                                // trailing shin
  Limb(268, 372, 246, 374, 18, 15, 2);                                                            // trailing shoe
  OutlinedPolygon({{366, 170}, {420, 160}, {426, 200}, {402, 262}, {344, 262}, {350, 210}}, 12);  // shirt
  FillBox(368, 196, 400, 199, 15);
  SetTextJustify(Justify::Centre, Justify::Centre);
  SetTextStyle(1, 0, 4);
  SetColor(Colour::White);
  OutTextXY(382, 226, "23");
  OutlinedPolygon({{342, 258}, {404, 258}, {412, 300}, {382, 306}, {372, 290}, {350, 306}, {332, 300}}, 5);  // shorts
  Limb(390, 298, 432, 318, 24, 6);      // leading thigh, knee up
  Limb(432, 318, 418, 370, 18, 6);      // leading shin
  Limb(418, 372, 440, 378, 18, 15, 2);  // leading shoe
  Limb(396, 150, 400, 168, 14, 6);      // neck
  FillEllipse(396, 134, 24, 26, 0);
  FillEllipse(396, 134, 21, 23, 6);
  FillEllipse(396, 118, 20, 10, 0);  // hair
  FillEllipse(408, 132, 3, 3, 0);    // eye
  DrawLine(404, 148, 414, 146, 0);   // mouth
  FillBox(376, 122, 416, 126, 15);   // headband
  Limb(414, 172, 440, 126, 17, 6);   // leading upper arm, reaching up
  Limb(440, 126, 462, 156, 15, 6);   // forearm over the rim
  FillBox(428, 160, 436, 168, 0);
  Ball(468, 170, 20);
  FillEllipse(458, 156, 9, 7, 0);  // the hand on the ball
  FillEllipse(458, 156, 7, 5, 6);
}

void Title() {
  SetTextJustify(Justify::Left, Justify::Top);
  SetTextStyle(1, 0, 8);
  SetColor(Colour::Red);
  OutTextXY(24, 14, "RimBlaze");
  SetColor(Colour::Yellow);
  OutTextXY(20, 10, "RimBlaze");
}

}  // namespace

void DrawDunkPicture() {
  SetActivePage(0);
  ClearDevice();
  Arena();
  Hoop();
  Player();
  // The rim's front edge passes in front of the ball.
  for (int t = 0; t < 3; ++t) {
    for (int x = 430; x <= 514; ++x) {
      const double u = (x - 472) / 50.0;
      const int y = 190 + static_cast<int>(std::lround(10 * std::sqrt(std::max(0.0, 1 - u * u)))) + t / 2;
      PutPixel(I16(x), I16(y), 12);
    }
  }
  Title();
}
