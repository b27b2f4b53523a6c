// The game's icon: the player in his red shirt dribbling the ball beside him, built by the kernel
// from the game's own sprite templates and ball, 64x64, and every other size made from it.
#include <algorithm>
#include <cmath>

#include "gfx/sprites.h"
#include "machine/graph.h"
#include "machine/numbers.h"
#include "pictures.h"
#include "state/match_state.h"

namespace {

// Where the pieces lie in the icon: the figure stands left of centre, the ball bounces below his
// right hand.
constexpr int FigureX = 10, FigureY = 1;
constexpr int BallX = 41, BallY = 36;
// Where the kernel leaves them on the page to be read back: frame, mask and ball side by side.
constexpr int FrameAt = 0, MaskAt = 40, BallAt = 80;

bool Inside(int x, int y, int left, int top, int width, int height) {
  return x >= left && x < left + width && y >= top && y < top + height;
}

}  // namespace

std::vector<std::uint32_t> DrawIcon() {
  SetGraphMode(ModeVgaHi);
  SetActivePage(0);
  const ImageHandle frame = BuildSprite(TemplateFront, 12, 5);
  const ImageHandle mask = BuildSprite(TemplateMask, 0, 0);
  BuildBall();
  ClearDevice();
  PutImage(FrameAt, 0, frame, CopyPut);
  PutImage(MaskAt, 0, mask, CopyPut);
  PutImage(BallAt, 0, MatchState.BallImage, CopyPut);

  std::vector<std::uint32_t> icon(static_cast<std::size_t>(IconDrawnSize * IconDrawnSize), 0);
  for (int y = 0; y < IconDrawnSize; ++y) {
    for (int x = 0; x < IconDrawnSize; ++x) {
      int colour = -1;  // see-through
      if (Inside(x, y, BallX, BallY, 17, 17)) {
        const std::uint16_t ball = GetPixel(I16(BallAt + x - BallX), I16(y - BallY));
        if (ball != 0) colour = ball;
      }
      if (colour < 0 && Inside(x, y, FigureX, FigureY, 32, 64) &&
          GetPixel(I16(MaskAt + x - FigureX), I16(y - FigureY)) == 0) {
        colour = GetPixel(I16(FrameAt + x - FigureX), I16(y - FigureY));
      }
      if (colour >= 0) icon[static_cast<std::size_t>(x + IconDrawnSize * y)] = 0xFF000000u | PaletteRgb(colour);
    }
  }
  ClearDevice();
  return icon;
}

std::vector<std::uint32_t> ScaleIcon(const std::vector<std::uint32_t>& icon, int size) {
  // Each new pixel is the average of the drawn pixels it covers, weighted by how much of each it
  // covers and by its opacity, so a small icon keeps the figure's shape without dark fringes. Whole
  // enlargements come out as plain bigger pixels.
  const double step = static_cast<double>(IconDrawnSize) / size;
  std::vector<std::uint32_t> out(static_cast<std::size_t>(size * size), 0);
  for (int ty = 0; ty < size; ++ty) {
    for (int tx = 0; tx < size; ++tx) {
      const double x0 = tx * step, x1 = (tx + 1) * step, y0 = ty * step, y1 = (ty + 1) * step;
      double sum[4] = {0, 0, 0, 0}, area = 0;
      for (int sy = static_cast<int>(y0); sy < y1 && sy < IconDrawnSize; ++sy) {
        const double wy = std::min<double>(sy + 1, y1) - std::max<double>(sy, y0);
        for (int sx = static_cast<int>(x0); sx < x1 && sx < IconDrawnSize; ++sx) {
          const double w = wy * (std::min<double>(sx + 1, x1) - std::max<double>(sx, x0));
          const std::uint32_t px = icon[static_cast<std::size_t>(sx + IconDrawnSize * sy)];
          const double alpha = (px >> 24) / 255.0;
          sum[0] += w * alpha;
          for (int c = 0; c < 3; ++c) sum[c + 1] += w * alpha * ((px >> (16 - 8 * c)) & 0xFFu);
          area += w;
        }
      }
      if (sum[0] <= 0) continue;
      std::uint32_t px = static_cast<std::uint32_t>(std::lround(255.0 * sum[0] / area)) << 24;
      for (int c = 0; c < 3; ++c) px |= static_cast<std::uint32_t>(std::lround(sum[c + 1] / sum[0])) << (16 - 8 * c);
      out[static_cast<std::size_t>(tx + size * ty)] = px;
    }
  }
  return out;
}

std::vector<std::uint32_t> MaskableIcon(const std::vector<std::uint32_t>& icon, int size) {
  // The figure takes the middle half: its corners stay inside the circle of 80 % that every mask keeps.
  const int inner = size / 2, at = (size - inner) / 2;
  const std::vector<std::uint32_t> figure = ScaleIcon(icon, inner);
  const std::uint32_t ground = PaletteRgb(1);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(size * size), 0xFF000000u | ground);
  for (int y = 0; y < inner; ++y) {
    for (int x = 0; x < inner; ++x) {
      const std::uint32_t px = figure[static_cast<std::size_t>(x + inner * y)];
      const std::uint32_t alpha = px >> 24;
      std::uint32_t mixed = 0xFF000000u;
      for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t over = (px >> shift) & 0xFFu, under = (ground >> shift) & 0xFFu;
        mixed |= ((over * alpha + under * (255 - alpha) + 127) / 255) << shift;
      }
      out[static_cast<std::size_t>(at + x + size * (at + y))] = mixed;
    }
  }
  return out;
}
