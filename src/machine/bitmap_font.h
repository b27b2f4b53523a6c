// The machine's 8x8 letters (PC code page 437) for whoever draws text outside the game's pages: the
// port's overlay over a copy of the shown frame. The game itself writes through OutTextXY (graph.h).
#pragma once
#include <cstdint>

// The width and height of one letter, in pixels.
inline constexpr int BitmapGlyphSize = 8;
// Row row (0 to 7, top first) of character c; bit 7 is the leftmost pixel.
std::uint8_t BitmapGlyphRow(std::uint8_t c, int row);
