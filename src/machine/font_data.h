// The glyph tables the build converts from the system's font files (tools/fontgen writes the
// definitions into generated/font_data.cpp), so the game reads no font file when it runs.
#pragma once
#include <cstdint>

namespace font_data {

// The stroked fonts hold the printable characters 32 ('space') to 126 ('~').
inline constexpr int FirstStrokeChar = 32;
inline constexpr int StrokeCharCount = 95;
inline constexpr std::int8_t PenUp = -128;  // a point whose x is PenUp lifts the pen

struct StrokePoint {
  std::int8_t x, y;  // font units, y growing downwards
};

struct StrokeGlyph {
  std::int8_t left, right;     // the glyph's advance runs from left to right
  std::uint16_t first, count;  // its points in the font's point table
};

struct StrokeFont {
  const StrokeGlyph* glyphs;  // StrokeCharCount of them
  const StrokePoint* points;
  std::int8_t capTop, baseline;  // top and bottom of the capital M
};

// The 8x8 bitmap font by byte value (PC code page 437); bit 7 of a row byte is the leftmost pixel.
extern const std::uint8_t Bitmap8x8[256][8];

// Stroked fonts in the order 1 triplex, 2 small, 3 sans serif, 7 triplex script, 8 complex, 9 european.
inline constexpr int StrokeFontCount = 6;
extern const StrokeFont StrokeFonts[StrokeFontCount];

}  // namespace font_data
