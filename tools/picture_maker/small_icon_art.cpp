// The small icons, drawn for their size rather than scaled down from the big one: at 16, 32 and 48
// pixels the player is a simpler figure of whole pixels in the game's colours (red shirt, magenta
// shorts, the ball beside him), with a dark rim so that he stands out on any panel.
#include <array>
#include <cmath>

#include "machine/graph.h"
#include "pictures.h"

namespace {
// The game's colours the figure is made of.
constexpr int Clear = -1, Black = 0, Red = 4, Magenta = 5, Brown = 6, LightRed = 12, White = 15;

// At 16 pixels every pixel is placed by hand: k black, s skin, r shirt, m shorts, w shoes, b ball.
// clang-format off
constexpr std::array<const char*, 16> Icon16 = {
    "....kkkk........",
    "...kkkkkk.......",
    "...kssssk.......",
    "...kssssk.......",
    "....kssk........",
    "..kkrrrrkk......",
    ".krrrrrrrrk.....",
    ".ksrrrrrrsk.....",
    ".ksrrrrrrsk.....",
    ".kskmmmmksk.....",
    ".kkkmmmmkkk.kkk.",
    "...kmkkmk..kbbbk",
    "...ksk.ksk.kbbbk",
    "...ksk.ksk.kbbbk",
    "...kwk.kwk..kkk.",
    "...kkk.kkk......",
};
// clang-format on

int ColourOf(char c) {
  switch (c) {
    case 'k': return Black;
    case 's': return Brown;
    case 'r': return LightRed;
    case 'm': return Magenta;
    case 'w': return White;
    case 'b': return Red;
    default: return Clear;
  }
}

bool In(double x, double y, double x0, double y0, double x1, double y1) {
  return x >= x0 && x < x1 && y >= y0 && y < y1;
}

// The colour of the figure at the pixel whose centre is (x, y) in fractions of the icon, or Clear.
int FigureAt(double x, double y, int size) {
  const double hx = (x - 0.36) / 0.13, hy = (y - 0.16) / 0.14;
  if (hx * hx + hy * hy <= 1.0) {
    if (y < 0.11) return Black;  // the hair
    const double eyeY = 0.17, eye = 0.6 / size;
    if (size >= 32 && std::fabs(y - eyeY) < eye && (std::fabs(x - 0.31) < eye || std::fabs(x - 0.41) < eye))
      return Black;
    if (size >= 48 && std::fabs(y - 0.235) < eye && x > 0.32 && x < 0.40) return Black;  // the smile
    return Brown;
  }
  if (In(x, y, 0.32, 0.28, 0.40, 0.32)) return Brown;  // the neck
  if (In(x, y, 0.10, 0.31, 0.62, 0.42) || In(x, y, 0.18, 0.31, 0.54, 0.58)) return LightRed;
  if (In(x, y, 0.10, 0.42, 0.17, 0.66) || In(x, y, 0.55, 0.42, 0.62, 0.66)) return Brown;  // the arms
  if (In(x, y, 0.19, 0.58, 0.53, 0.74) && !In(x, y, 0.33, 0.68, 0.39, 0.74)) {
    if (size >= 48 && y < 0.58 + 1.0 / size) return Black;  // the waistband
    return Magenta;
  }
  if (In(x, y, 0.21, 0.74, 0.31, 0.90) || In(x, y, 0.41, 0.74, 0.51, 0.90)) return Brown;  // the legs
  if (In(x, y, 0.19, 0.90, 0.32, 0.96) || In(x, y, 0.40, 0.90, 0.53, 0.96)) return White;  // the shoes
  const double bx = x - 0.80, by = y - 0.72;
  if (bx * bx + by * by <= 0.15 * 0.15) {
    if (size >= 48 && std::fabs(bx) < 0.5 / size + 0.01) return Black;  // the seam
    return Red;
  }
  return Clear;
}
}  // namespace

std::vector<std::uint32_t> DrawSmallIcon(int size) {
  std::vector<int> colours(static_cast<std::size_t>(size * size), Clear);
  auto at = [&](int x, int y) -> int& { return colours[static_cast<std::size_t>(x + size * y)]; };
  if (size == 16) {
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) at(x, y) = ColourOf(Icon16[static_cast<std::size_t>(y)][x]);
  } else {
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) at(x, y) = FigureAt((x + 0.5) / size, (y + 0.5) / size, size);
    // The rim: every clear pixel beside the figure or the ball turns black.
    std::vector<int> rimmed = colours;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        if (at(x, y) != Clear) continue;
        const bool beside = (x > 0 && at(x - 1, y) > Black) || (x + 1 < size && at(x + 1, y) > Black) ||
                            (y > 0 && at(x, y - 1) > Black) || (y + 1 < size && at(x, y + 1) > Black);
        if (beside) rimmed[static_cast<std::size_t>(x + size * y)] = Black;
      }
    }
    colours = rimmed;
  }
  std::vector<std::uint32_t> icon(colours.size(), 0);
  for (std::size_t i = 0; i < colours.size(); ++i)
    if (colours[i] != Clear) icon[i] = 0xFF000000u | PaletteRgb(colours[i]);
  return icon;
}
