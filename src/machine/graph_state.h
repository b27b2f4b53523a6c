// The kernel's own record: both pages, the mode and every drawing setting. Only the kernel's
// files (graph*.cpp) include this; the game sees graph.h alone.
#pragma once
#include <cstdint>

#include "machine/graph.h"

namespace graph_kernel {

// Every setting SetGraphMode puts back, with the value it puts back.
struct DrawSettings {
  std::uint8_t colour = 15;
  std::uint8_t fillColour = 15;
  std::int16_t fillPattern = 1;  // 0 fills with pixel value 0, anything else solid
  int lineThickness = 1;         // 1 or 3
  std::int16_t font = 0;
  std::uint16_t charSize = 1;  // 0: the user scale below
  std::uint16_t multX = 1, divX = 1, multY = 1, divY = 1;
  std::int16_t justH = 0;  // 0 left, 1 centre, 2 right
  std::int16_t justV = 2;  // 0 bottom, 1 centre, 2 top
  std::uint8_t bkColour = 0;
};

struct Kernel {
  std::uint8_t pages[2][ScreenWidth * PageRows] = {};
  int activePage = 0;
  int visualPage = 0;
  int rows = PageRows;  // rows the mode shows: 480, 350 or 200
  std::int16_t mode = ModeVgaHi;
  std::int16_t result = 0;
  std::int16_t detected = DriverVga;
  bool inGraphics = false;
  DrawSettings s;
  // Moves at every change a player could see (a pixel, a page shown, the background): the window
  // host looks at the page again only when it moved.
  std::uint32_t changes = 0;
};

// The one kernel record; zero pages and default settings before any mode is entered.
Kernel& K();

// Sets one pixel of the active page; does nothing outside the mode's rows and columns.
inline void Plot(int x, int y, std::uint8_t colour) {
  Kernel& k = K();
  if (x < 0 || x >= ScreenWidth || y < 0 || y >= k.rows) return;
  k.pages[k.activePage][y * ScreenWidth + x] = colour;
  ++k.changes;
}

// Draws a line in the given colour, 1 or 3 pixels wide; used by Line, outlines and the stroked fonts.
void DrawLine(int x1, int y1, int x2, int y2, std::uint8_t colour, int thickness);

}  // namespace graph_kernel
