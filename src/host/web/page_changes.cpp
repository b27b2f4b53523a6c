// The changed parts of the visible page, tile by tile.
#include "host/web/page_changes.h"

#include <algorithm>
#include <cstring>

#include "machine/graph.h"

std::vector<PageRect> PageChanges::Take(const std::uint8_t* page, int height, std::uint8_t bk) {
  const std::size_t bytes = static_cast<std::size_t>(ScreenWidth) * static_cast<std::size_t>(height);
  std::vector<PageRect> rects;
  if (shown_.size() != bytes || height != height_ || bk != bk_) {
    shown_.assign(page, page + bytes);
    height_ = height;
    bk_ = bk;
    rects.push_back(PageRect{0, 0, ScreenWidth, height});
    return rects;
  }
  constexpr int columns = ScreenWidth / TileW;
  std::vector<PageRect> lastRow;  // the spans of the tile row above, still open for merging
  for (int top = 0; top < height; top += TileH) {
    const int rows = std::min(TileH, height - top);
    bool changed[columns] = {};
    for (int y = top; y < top + rows; ++y) {
      const std::size_t at = static_cast<std::size_t>(y) * ScreenWidth;
      if (std::memcmp(page + at, shown_.data() + at, ScreenWidth) == 0) continue;
      for (int c = 0; c < columns; ++c) {
        const std::size_t from = at + static_cast<std::size_t>(c * TileW);
        if (!changed[c] && std::memcmp(page + from, shown_.data() + from, TileW) != 0) changed[c] = true;
      }
      std::memcpy(shown_.data() + at, page + at, ScreenWidth);  // only a changed row is taken again
    }
    std::vector<PageRect> row;
    for (int c = 0; c < columns;) {
      if (!changed[c]) {
        ++c;
        continue;
      }
      int end = c;
      while (end < columns && changed[end]) ++end;
      row.push_back(PageRect{c * TileW, top, (end - c) * TileW, rows});
      c = end;
    }
    // A span that continues one of the row above (same left and width) grows it downwards.
    std::vector<PageRect> open;
    for (PageRect& span : row) {
      auto above = std::find_if(lastRow.begin(), lastRow.end(),
                                [&](const PageRect& r) { return r.x == span.x && r.w == span.w; });
      if (above != lastRow.end()) {
        above->h += span.h;
        open.push_back(*above);
        lastRow.erase(above);
      } else {
        open.push_back(span);
      }
    }
    rects.insert(rects.end(), lastRow.begin(), lastRow.end());  // those the row did not continue are done
    lastRow = std::move(open);
  }
  rects.insert(rects.end(), lastRow.begin(), lastRow.end());
  return rects;
}
