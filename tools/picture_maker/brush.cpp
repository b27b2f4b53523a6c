// Filled shapes for the picture maker, drawn with the kernel's primitives.
#include "brush.h"

#include <algorithm>
#include <cmath>

#include "machine/graph.h"
#include "machine/numbers.h"

// Breaks shapes into calls to the kernel's primitives: FillPolygon and FillEllipse work row by row
// and pass each run of pixels to FillBox, while the arc and the two blends set single pixels.
// Coordinates stay int until I16 narrows them at the kernel call. ArtRandom draws nothing; it
// steps one shared seed, so the order of its calls shapes the picture.
void FillBox(int x1, int y1, int x2, int y2, int colour) {
  SetFillStyle(SolidFill, I16(colour));
  Bar(I16(x1), I16(y1), I16(x2), I16(y2));
}

void DrawLine(int x1, int y1, int x2, int y2, int colour, int thickness) {
  SetLineStyle(0, 0, I16(thickness));
  SetColor(I16(colour));
  Line(I16(x1), I16(y1), I16(x2), I16(y2));
  // The line style outlives the call, so thickness goes back to 1; the colour stays set.
  SetLineStyle(0, 0, 1);
}

void FillPolygon(const std::vector<Pt>& points, int colour) {
  if (points.size() < 3) return;
  int top = points[0].y, bottom = points[0].y;
  for (const Pt& p : points) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  std::vector<double> crossings;
  for (int y = top; y <= bottom; ++y) {
    crossings.clear();
    // Vertices have whole y, so a row's centre never meets one: horizontal edges drop out, the
    // division is never by zero, and crossings come in pairs.
    const double cy = y + 0.5;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const Pt& a = points[i];
      const Pt& b = points[(i + 1) % points.size()];
      if ((a.y <= cy && b.y > cy) || (b.y <= cy && a.y > cy)) {
        crossings.push_back(a.x + (cy - a.y) * (b.x - a.x) / (b.y - a.y));
      }
    }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
      // Keeps columns whose centres lie between the crossings: 2.0 and 5.0 give 2 to 4; 2.6 and
      // 3.4 give none.
      const int x1 = static_cast<int>(std::ceil(crossings[i] - 0.5));
      const int x2 = static_cast<int>(std::floor(crossings[i + 1] - 0.5));
      if (x1 <= x2) FillBox(x1, y, x2, y, colour);
    }
  }
}

void FillEllipse(int cx, int cy, int rx, int ry, int colour) {
  for (int dy = -ry; dy <= ry; ++dy) {
    // The extra 0.5 * ry widens the end rows: with both radii 3, the top row is three pixels, not
    // one.
    const double t = 1.0 - (static_cast<double>(dy) * dy) / (static_cast<double>(ry) * ry + 0.5 * ry);
    if (t < 0) continue;
    const int half = static_cast<int>(std::lround(rx * std::sqrt(t)));
    FillBox(cx - half, cy + dy, cx + half, cy + dy, colour);
  }
}

void EllipseOutline(int cx, int cy, int rx, int ry, int colour) {
  EllipseArc(cx, cy, rx, ry, 0.0, 2.0 * 3.14159265358979, colour);
}

void EllipseArc(int cx, int cy, int rx, int ry, double a1, double a2, int colour) {
  // Enough angular steps that neighbouring points touch.
  const int steps = 8 * std::max(rx, ry) + 8;
  for (int i = 0; i < steps; ++i) {
    const double a = 2.0 * 3.14159265358979 * i / steps;
    if (a < a1 || a > a2) continue;
    const int x = cx + static_cast<int>(std::lround(rx * std::cos(a)));
    const int y = cy + static_cast<int>(std::lround(ry * std::sin(a)));
    PutPixel(I16(x), I16(y), I16(colour));
  }
}

void DitherBox(int x1, int y1, int x2, int y2, int colourA, int colourB) {
  for (int y = y1; y <= y2; ++y) {
    // Parity uses screen coordinates, so adjoining boxes continue one pattern.
    for (int x = x1; x <= x2; ++x) PutPixel(I16(x), I16(y), I16(((x + y) & 1) != 0 ? colourB : colourA));
  }
}

void SprinkleBox(int x1, int y1, int x2, int y2, int base, int fleck) {
  for (int y = y1; y <= y2; ++y) {
    for (int x = x1; x <= x2; ++x) PutPixel(I16(x), I16(y), I16((x & 1) != 0 && (y & 1) != 0 ? fleck : base));
  }
}

int ArtRandom(int below) {
  static std::uint32_t seed = 20261222u;
  seed = seed * 1103515245u + 12345u;
  // The seed advances even when below is 0 or less.
  return below <= 0 ? 0 : static_cast<int>((seed >> 16) % static_cast<std::uint32_t>(below));
}
