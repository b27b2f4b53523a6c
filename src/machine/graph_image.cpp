// Image capture and paste: GetImage copies a page rectangle into a buffer, PutImage combines a
// buffer with the page by a raster operation. The buffer layout is documented in graph.h.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "machine/graph.h"
#include "machine/graph_state.h"

using graph_kernel::K;

namespace {
constexpr std::size_t HeaderBytes = 4;

std::uint32_t Span(int a, int b) { return static_cast<std::uint32_t>(std::abs(b - a) + 1); }

// The pixel bytes an image of the header's size needs; the header gives width - 1 and height - 1.
std::uint64_t PixelBytesOf(std::span<const std::uint8_t> buffer) {
  const std::uint64_t width = std::uint64_t{buffer[0]} + (std::uint64_t{buffer[1]} << 8) + 1;
  const std::uint64_t height = std::uint64_t{buffer[2]} + (std::uint64_t{buffer[3]} << 8) + 1;
  return width * height;
}

template <typename Combine>
void Paste(std::uint8_t* page, int x, int y, int width, int rows, const std::uint8_t* src, Combine combine) {
  for (int r = 0; r < rows; ++r) {
    std::uint8_t* dst = page + (y + r) * ScreenWidth + x;
    const std::uint8_t* line = src + r * width;
    for (int c = 0; c < width; ++c) dst[c] = combine(dst[c], static_cast<std::uint8_t>(line[c] & 15));
  }
}
}  // namespace

std::uint32_t ImageSize(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2) {
  const std::uint64_t bytes = HeaderBytes + std::uint64_t{Span(x1, x2)} * Span(y1, y2);
  // Only a rectangle of the whole 16-bit plane could exceed 32 bits; it saturates rather than wraps.
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(bytes, std::numeric_limits<std::uint32_t>::max()));
}

void GetImage(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2, std::span<std::uint8_t> buffer) {
  const int left = std::min<int>(x1, x2), top = std::min<int>(y1, y2);
  const int width = static_cast<int>(Span(x1, x2)), height = static_cast<int>(Span(y1, y2));
  // A buffer too small for the rectangle is left untouched rather than overrun.
  if (buffer.size() < HeaderBytes + std::uint64_t(width) * std::uint64_t(height)) return;
  const auto& k = K();
  buffer[0] = static_cast<std::uint8_t>((width - 1) & 0xFF);
  buffer[1] = static_cast<std::uint8_t>((width - 1) >> 8);
  buffer[2] = static_cast<std::uint8_t>((height - 1) & 0xFF);
  buffer[3] = static_cast<std::uint8_t>((height - 1) >> 8);
  const std::uint8_t* page = k.pages[k.activePage];
  std::uint8_t* out = buffer.data() + HeaderBytes;
  // Columns that lie on the page are copied in one run; everything else is stored as 0.
  const int inLeft = std::max(left, 0), inRight = std::min(left + width - 1, ScreenWidth - 1);
  for (int r = 0; r < height; ++r, out += width) {
    const int y = top + r;
    if (y < 0 || y >= k.rows || inLeft > inRight) {
      std::fill(out, out + width, std::uint8_t{0});
      continue;
    }
    std::fill(out, out + (inLeft - left), std::uint8_t{0});
    std::copy(page + y * ScreenWidth + inLeft, page + y * ScreenWidth + inRight + 1, out + (inLeft - left));
    std::fill(out + (inRight - left + 1), out + width, std::uint8_t{0});
  }
}

bool ImageIsValid(std::span<const std::uint8_t> buffer) {
  return buffer.size() >= HeaderBytes && buffer.size() - HeaderBytes == PixelBytesOf(buffer);
}

bool PutImage(std::int16_t x, std::int16_t y, std::span<const std::uint8_t> buffer, std::int16_t op) {
  if (!ImageIsValid(buffer)) return false;
  auto& k = K();
  const int width = (buffer[0] | (buffer[1] << 8)) + 1;
  const int height = (buffer[2] | (buffer[3] << 8)) + 1;
  // Whole image or nothing across the left, top and right edges; only the bottom edge cuts rows off.
  if (x < 0 || y < 0 || x + width > ScreenWidth) return true;
  const int rows = std::min(height, k.rows - y);
  if (rows <= 0) return true;
  std::uint8_t* page = k.pages[k.activePage];
  ++k.changes;
  const std::uint8_t* src = buffer.data() + HeaderBytes;
  switch (op) {
    case CopyPut: Paste(page, x, y, width, rows, src, [](std::uint8_t, std::uint8_t s) { return s; }); break;
    case XORPut:
      Paste(page, x, y, width, rows, src,
            [](std::uint8_t d, std::uint8_t s) { return static_cast<std::uint8_t>(d ^ s); });
      break;
    case OrPut:
      Paste(page, x, y, width, rows, src,
            [](std::uint8_t d, std::uint8_t s) { return static_cast<std::uint8_t>(d | s); });
      break;
    case AndPut:
      Paste(page, x, y, width, rows, src,
            [](std::uint8_t d, std::uint8_t s) { return static_cast<std::uint8_t>(d & s); });
      break;
    default: break;  // an operation the kernel does not know draws nothing
  }
  return true;
}
