// Drawing helpers of the picture maker, built on the kernel's own primitives (PutPixel, Line, Bar):
// filled shapes the game itself never needs.
#pragma once
#include <cstdint>
#include <vector>

struct Pt {
  int x, y;
};

// Fills the polygon (even-odd rule, pixel centres) in colour.
void FillPolygon(const std::vector<Pt>& points, int colour);
// Fills the ellipse centred on (cx, cy) with half-axes rx, ry in colour.
void FillEllipse(int cx, int cy, int rx, int ry, int colour);
// Draws the outline of the ellipse, one pixel wide.
void EllipseOutline(int cx, int cy, int rx, int ry, int colour);
// Draws the part of that outline from angle a1 to a2 (radians, 0 to the right, growing downwards).
void EllipseArc(int cx, int cy, int rx, int ry, double a1, double a2, int colour);
// A line in colour, one or three pixels thick.
void DrawLine(int x1, int y1, int x2, int y2, int colour, int thickness = 1);
// A solid box, corners included.
void FillBox(int x1, int y1, int x2, int y2, int colour);
// A box checkered in two colours, a blend the sixteen colours lack.
void DitherBox(int x1, int y1, int x2, int y2, int colourA, int colourB);
// A box in base with every other pixel of every other row in fleck: a quarter-tone blend.
void SprinkleBox(int x1, int y1, int x2, int y2, int base, int fleck);
// A small deterministic random stream, so every build draws the same picture.
int ArtRandom(int below);
