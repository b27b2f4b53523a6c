// Text: the 8x8 bitmap font magnified by whole multiples and six stroked fonts drawn as 1-pixel
// lines, with justification. Drawing sets only pixels (never combines), so a text drawn again in
// the colour beneath it removes itself exactly.
#include <algorithm>
#include <cmath>
#include <limits>

#include "machine/font_data.h"
#include "machine/graph.h"
#include "machine/graph_state.h"

using graph_kernel::K;

namespace {

// Magnification of the stroked fonts by size 1 to 10; size 4 is each font's own size. The two
// largest sizes grow faster so a title can fill the screen while size 8 still fits a top line.
constexpr double SizeFactor[11] = {1.0, 0.5, 0.6, 0.75, 1.0, 1.25, 1.5, 1.75, 2.0, 3.0, 4.5};

// Pixels per font unit of each stroked font at size 4, chosen so the game's screens read well:
// the small font is narrow so the option labels end before their values, the european font is
// large because the statistics use it at size 1.
struct Scale {
  double x, y;
};
constexpr Scale NativeScale[font_data::StrokeFontCount] = {
    {0.80, 0.80},  // 1 triplex
    {0.34, 0.50},  // 2 small
    {0.70, 0.70},  // 3 sans serif
    {1.00, 1.00},  // 7 triplex script
    {1.30, 1.30},  // 8 complex
    {1.50, 1.50},  // 9 european
};

// Index into the stroked font tables, or -1 for the bitmap font.
int StrokeIndex(std::int16_t font) {
  switch (font) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    case 7: return 3;
    case 8: return 4;
    case 9: return 5;
    default: return -1;
  }
}

int Round(double v) { return static_cast<int>(std::floor(v + 0.5)); }

std::int16_t Clamp16(long long v) {
  return static_cast<std::int16_t>(std::clamp<long long>(v, 0, std::numeric_limits<std::int16_t>::max()));
}

// The stroked font and its pixel scale for the current settings.
struct StrokeLayout {
  const font_data::StrokeFont* font;
  double sx, sy;
};

StrokeLayout CurrentStroke(int index) {
  const auto& s = K().s;
  const Scale native = NativeScale[index];
  if (s.charSize == 0) {
    return {&font_data::StrokeFonts[index], native.x * s.multX / s.divX, native.y * s.multY / s.divY};
  }
  const double f = SizeFactor[s.charSize];
  return {&font_data::StrokeFonts[index], native.x * f, native.y * f};
}

// The glyph of a byte; bytes without a stroked glyph show as a question mark.
const font_data::StrokeGlyph& GlyphOf(const font_data::StrokeFont& font, unsigned char c) {
  const int i = c - font_data::FirstStrokeChar;
  if (i < 0 || i >= font_data::StrokeCharCount) return font.glyphs['?' - font_data::FirstStrokeChar];
  return font.glyphs[i];
}

long long StrokeUnits(const font_data::StrokeFont& font, const std::string& text) {
  long long units = 0;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    const auto& g = GlyphOf(font, c);
    units += g.right - g.left;
  }
  return units;
}

int BitmapMagnification() { return std::max<int>(K().s.charSize, 1); }

// Where the text's left edge and its top go. lastRow is the row of the text's bottom below its
// top (the bitmap cell's last row, the stroked capital's baseline), which bottom justification puts on y.
void Origin(int x, int y, int width, int height, int lastRow, int& left, int& top) {
  const auto& s = K().s;
  left = s.justH == 1 ? x - width / 2 : s.justH == 2 ? x - width : x;
  top = s.justV == 1 ? y - height / 2 : s.justV == 0 ? y - lastRow : y;
}

void DrawBitmapText(int x, int y, const std::string& text) {
  const int n = BitmapMagnification();
  const long long width = 8LL * n * static_cast<long long>(text.size());
  int left = 0, top = 0;
  Origin(x, y, static_cast<int>(std::min<long long>(width, std::numeric_limits<int>::max() / 2)), 8 * n, 8 * n - 1,
         left, top);
  const std::uint8_t colour = K().s.colour;
  long long cellLeft = left;
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (cellLeft >= ScreenWidth) break;
    if (cellLeft + 8 * n > 0) {
      for (int row = 0; row < 8; ++row) {
        const std::uint8_t bits = font_data::Bitmap8x8[c][row];
        for (int col = 0; col < 8; ++col) {
          if (!(bits & (0x80 >> col))) continue;
          for (int dy = 0; dy < n; ++dy) {
            for (int dx = 0; dx < n; ++dx) {
              graph_kernel::Plot(static_cast<int>(cellLeft) + col * n + dx, top + row * n + dy, colour);
            }
          }
        }
      }
    }
    cellLeft += 8 * n;
  }
}

void DrawStrokeText(int index, int x, int y, const std::string& text) {
  const StrokeLayout layout = CurrentStroke(index);
  const auto& font = *layout.font;
  const long long width = Round(static_cast<double>(StrokeUnits(font, text)) * layout.sx);
  const int height = Round((font.baseline - font.capTop) * layout.sy);
  int left = 0, top = 0;
  Origin(x, y, static_cast<int>(std::min<long long>(width, std::numeric_limits<int>::max() / 2)), height, height, left,
         top);
  const std::uint8_t colour = K().s.colour;
  long long pen = 0;  // font units from the text's left edge
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    const auto& g = GlyphOf(font, c);
    const double glyphLeft = static_cast<double>(pen - g.left);
    if (left + glyphLeft * layout.sx > ScreenWidth) break;
    bool down = false;
    int lastX = 0, lastY = 0;
    for (int i = 0; i < g.count; ++i) {
      const auto& p = font.points[g.first + i];
      if (p.x == font_data::PenUp) {
        if (down) graph_kernel::Plot(lastX, lastY, colour);
        down = false;
        continue;
      }
      const int px = left + Round((glyphLeft + p.x) * layout.sx);
      const int py = top + Round((p.y - font.capTop) * layout.sy);
      if (down) graph_kernel::DrawLine(lastX, lastY, px, py, colour, 1);
      lastX = px;
      lastY = py;
      down = true;
    }
    if (down) graph_kernel::Plot(lastX, lastY, colour);
    pen += g.right - g.left;
  }
}

}  // namespace

void SetTextStyle(std::int16_t font, std::int16_t /*direction: only horizontal text exists*/, std::uint16_t size) {
  auto& s = K().s;
  s.font = StrokeIndex(font) < 0 ? std::int16_t{0} : font;
  s.charSize = std::min<std::uint16_t>(size, 10);
}

void SetUserCharSize(std::uint16_t multX, std::uint16_t divX, std::uint16_t multY, std::uint16_t divY) {
  auto& s = K().s;
  // A zero divisor would divide by zero; it counts as 1.
  s.multX = multX;
  s.divX = divX == 0 ? std::uint16_t{1} : divX;
  s.multY = multY;
  s.divY = divY == 0 ? std::uint16_t{1} : divY;
}

void SetTextJustify(std::int16_t horiz, std::int16_t vert) {
  auto& s = K().s;
  s.justH = std::clamp<std::int16_t>(horiz, 0, 2);
  s.justV = std::clamp<std::int16_t>(vert, 0, 2);
}

void OutTextXY(std::int16_t x, std::int16_t y, const std::string& text) {
  const int index = StrokeIndex(K().s.font);
  if (index < 0) {
    DrawBitmapText(x, y, text);
  } else {
    DrawStrokeText(index, x, y, text);
  }
}

std::int16_t TextHeight(const std::string& /*text: every text of a font has its height*/) {
  const int index = StrokeIndex(K().s.font);
  if (index < 0) return Clamp16(8LL * BitmapMagnification());
  const StrokeLayout layout = CurrentStroke(index);
  return Clamp16(Round((layout.font->baseline - layout.font->capTop) * layout.sy));
}

std::int16_t TextWidth(const std::string& text) {
  const int index = StrokeIndex(K().s.font);
  if (index < 0) return Clamp16(8LL * BitmapMagnification() * static_cast<long long>(text.size()));
  const StrokeLayout layout = CurrentStroke(index);
  return Clamp16(Round(static_cast<double>(StrokeUnits(*layout.font, text)) * layout.sx));
}
