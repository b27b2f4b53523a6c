// The changed parts of the visible page, tile by tile.
#include "host/web/page_changes.h"

#include <algorithm>
#include <cstring>

#include "machine/graph.h"

namespace {
constexpr int WordBytes = 8;  // the page is compared eight pixels at a time, not byte by byte

std::uint64_t Word(const std::uint8_t* at) {
  std::uint64_t word = 0;
  std::memcpy(&word, at, WordBytes);
  return word;
}

// Whether bytes bytes (a whole number of words) at a and b differ.
bool Differ(const std::uint8_t* a, const std::uint8_t* b, int bytes) {
  std::uint64_t diff = 0;
  for (int i = 0; i < bytes; i += WordBytes) diff |= Word(a + i) ^ Word(b + i);
  return diff != 0;
}
}  // namespace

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
  static_assert(ScreenWidth % TileW == 0 && TileW % WordBytes == 0, "a row is whole tiles of whole words");
  constexpr int columns = ScreenWidth / TileW;
  lastRow_.clear();  // the spans of the tile row above, still open for merging
  for (int top = 0; top < height; top += TileH) {
    const int rows = std::min(TileH, height - top);
    bool changed[columns] = {};
    bool any = false;
    for (int y = top; y < top + rows; ++y) {
      const std::size_t at = static_cast<std::size_t>(y) * ScreenWidth;
      std::uint8_t* seen = shown_.data() + at;
      if (!Differ(page + at, seen, ScreenWidth)) continue;
      any = true;
      for (int c = 0; c < columns; ++c) {
        const std::size_t from = static_cast<std::size_t>(c * TileW);
        if (!changed[c] && Differ(page + at + from, seen + from, TileW)) changed[c] = true;
      }
      std::memcpy(seen, page + at, ScreenWidth);  // only a changed row is taken again
    }
    if (!any && lastRow_.empty()) continue;  // nothing here, and nothing above left open
    row_.clear();
    for (int c = 0; c < columns;) {
      if (!changed[c]) {
        ++c;
        continue;
      }
      int end = c;
      while (end < columns && changed[end]) ++end;
      row_.push_back(PageRect{c * TileW, top, (end - c) * TileW, rows});
      c = end;
    }
    // A span that continues one of the row above (same left and width) grows it downwards.
    open_.clear();
    for (PageRect& span : row_) {
      auto above = std::find_if(lastRow_.begin(), lastRow_.end(),
                                [&](const PageRect& r) { return r.x == span.x && r.w == span.w; });
      if (above != lastRow_.end()) {
        above->h += span.h;
        open_.push_back(*above);
        lastRow_.erase(above);
      } else {
        open_.push_back(span);
      }
    }
    rects.insert(rects.end(), lastRow_.begin(), lastRow_.end());  // those the row did not continue are done
    lastRow_.swap(open_);
  }
  rects.insert(rects.end(), lastRow_.begin(), lastRow_.end());
  return rects;
}
