// What changed on the visible page since it was last shown, as a few rectangles, so that the browser
// host redraws only those parts of its canvas. Plain C++: the native tests check it too.
#pragma once
#include <cstdint>
#include <vector>

struct PageRect {
  int x = 0, y = 0, w = 0, h = 0;
};

class PageChanges {
 public:
  static constexpr int TileW = 32;  // the page is compared in tiles of 32x16 pixels
  static constexpr int TileH = 16;
  // Compares the page (640 wide, height rows, one byte a pixel) with the copy last taken and returns
  // the rectangles that differ: changed tiles merged along each tile row, then rows of the same span
  // merged downwards. A new height or background colour, or Forget, gives the whole page. The page
  // is then remembered as shown.
  std::vector<PageRect> Take(const std::uint8_t* page, int height, std::uint8_t bk);
  // The next Take gives the whole page (the canvas was cleared or resized).
  void Forget() { shown_.clear(); }

 private:
  std::vector<std::uint8_t> shown_;
  std::vector<PageRect> lastRow_, row_, open_;  // the spans of one Take, kept to be used again
  int height_ = 0;
  std::uint8_t bk_ = 0;
};
