// The drawing primitives: pixels, boxes, outlines, lines and circles on the active page.
// Every coordinate of the signed 16-bit range is accepted; what lies off the page is not drawn.
#include <algorithm>
#include <cstdlib>

#include "machine/graph.h"
#include "machine/graph_state.h"

using graph_kernel::K;
using graph_kernel::Plot;

namespace graph_kernel {

void DrawLine(int x1, int y1, int x2, int y2, std::uint8_t colour, int thickness) {
  // A line wholly to one side of the page, thick edge included, sets nothing: skip its steps.
  const int rows = K().rows;
  if (std::max(x1, x2) < -1 || std::min(x1, x2) > ScreenWidth || std::max(y1, y2) < -1 || std::min(y1, y2) > rows)
    return;
  const int dx = std::abs(x2 - x1);
  const int dy = std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  // A thick line widens across its major direction, so it stays 3 pixels wide at any slope.
  const bool widenY = dx >= dy;
  const int extra = thickness >= 3 ? 1 : 0;
  int err = dx - dy;
  int x = x1;
  int y = y1;
  for (;;) {
    for (int w = -extra; w <= extra; ++w) {
      if (widenY) {
        Plot(x, y + w, colour);
      } else {
        Plot(x + w, y, colour);
      }
    }
    if (x == x2 && y == y2) break;
    const int e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x += sx;
    }
    if (e2 < dx) {
      err += dx;
      y += sy;
    }
  }
}

}  // namespace graph_kernel

namespace {

// Fills a box, corners in any order, clipped to the page first so huge boxes cost nothing.
void FillBox(int x1, int y1, int x2, int y2, std::uint8_t colour) {
  auto& k = K();
  const int left = std::max(std::min(x1, x2), 0);
  const int right = std::min(std::max(x1, x2), ScreenWidth - 1);
  const int top = std::max(std::min(y1, y2), 0);
  const int bottom = std::min(std::max(y1, y2), k.rows - 1);
  if (left > right || top > bottom) return;
  std::uint8_t* page = k.pages[k.activePage];
  ++k.changes;
  for (int y = top; y <= bottom; ++y) {
    std::fill(page + y * ScreenWidth + left, page + y * ScreenWidth + right + 1, colour);
  }
}

void Outline(int x1, int y1, int x2, int y2) {
  const auto& s = K().s;
  graph_kernel::DrawLine(x1, y1, x2, y1, s.colour, s.lineThickness);
  graph_kernel::DrawLine(x2, y1, x2, y2, s.colour, s.lineThickness);
  graph_kernel::DrawLine(x2, y2, x1, y2, s.colour, s.lineThickness);
  graph_kernel::DrawLine(x1, y2, x1, y1, s.colour, s.lineThickness);
}

// One ring: the pixels whose distance from the centre rounds to r, i.e. r - 1/2 <= d < r + 1/2.
// Such rings are closed and eight-fold symmetric, and neighbouring radii tile the plane without
// gaps, so circles of radius 1, 2, 3 ... around one centre fill a solid disc (the ball is drawn so).
void Ring(int cx, int cy, int r, std::uint8_t colour) {
  if (r <= 0) {
    Plot(cx, cy, colour);
    return;
  }
  // Four times the squared distance, in 64 bits: radii reach 65535.
  const long long inner = (2LL * r - 1) * (2LL * r - 1);
  const long long outer = (2LL * r + 1) * (2LL * r + 1);
  auto dist4 = [](long long x, long long y) { return 4 * (x * x + y * y); };
  int xOut = r;  // the largest x of the row inside the outer edge
  int xIn = r;   // the smallest x of the row on or outside the inner edge
  for (int y = 0;; ++y) {
    while (xOut >= 0 && dist4(xOut, y) >= outer) --xOut;
    while (xIn > 0 && dist4(xIn - 1, y) >= inner) --xIn;
    if (y > xOut) break;
    for (int x = std::max(xIn, y); x <= xOut; ++x) {
      Plot(cx + x, cy + y, colour);
      Plot(cx - x, cy + y, colour);
      Plot(cx + x, cy - y, colour);
      Plot(cx - x, cy - y, colour);
      Plot(cx + y, cy + x, colour);
      Plot(cx - y, cy + x, colour);
      Plot(cx + y, cy - x, colour);
      Plot(cx - y, cy - x, colour);
    }
  }
}

}  // namespace

void PutPixel(std::int16_t x, std::int16_t y, std::int16_t colour) {
  Plot(x, y, static_cast<std::uint8_t>(colour & 15));
}

std::uint16_t GetPixel(std::int16_t x, std::int16_t y) {
  const auto& k = K();
  if (x < 0 || x >= ScreenWidth || y < 0 || y >= k.rows) return 0;
  return k.pages[k.activePage][y * ScreenWidth + x];
}

void Bar(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  const auto& s = K().s;
  FillBox(x1, y1, x2, y2, s.fillPattern == 0 ? std::uint8_t{0} : s.fillColour);
}

void Bar3D(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::int16_t depth, bool top) {
  Bar(x1, y1, x2, y2);
  const int left = std::min<int>(x1, x2), right = std::max<int>(x1, x2);
  const int upper = std::min<int>(y1, y2), lower = std::max<int>(y1, y2);
  Outline(left, upper, right, lower);
  if (depth <= 0) return;
  const auto& s = K().s;
  const int d = depth;
  // The side runs back up and to the right at 45 degrees; the top joins it from the left corner.
  graph_kernel::DrawLine(right, lower, right + d, lower - d, s.colour, s.lineThickness);
  graph_kernel::DrawLine(right + d, lower - d, right + d, upper - d, s.colour, s.lineThickness);
  if (top) {
    graph_kernel::DrawLine(right, upper, right + d, upper - d, s.colour, s.lineThickness);
    graph_kernel::DrawLine(left, upper, left + d, upper - d, s.colour, s.lineThickness);
    graph_kernel::DrawLine(left + d, upper - d, right + d, upper - d, s.colour, s.lineThickness);
  }
}

void Rectangle(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) { Outline(x1, y1, x2, y2); }

void Line(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  const auto& s = K().s;
  graph_kernel::DrawLine(x1, y1, x2, y2, s.colour, s.lineThickness);
}

void Circle(std::int16_t x, std::int16_t y, std::uint16_t radius) {
  const auto& s = K().s;
  const int r = radius;
  if (s.lineThickness >= 3) {
    // A thick circle is three neighbouring rings, like the three pixels of a thick line.
    for (int ring = std::max(r - 1, 0); ring <= r + 1; ++ring) Ring(x, y, ring, s.colour);
  } else {
    Ring(x, y, r, s.colour);
  }
}
