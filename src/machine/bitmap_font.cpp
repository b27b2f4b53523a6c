// The 8x8 letters, read out of the glyph tables the build made.
#include "machine/bitmap_font.h"

#include "machine/font_data.h"

std::uint8_t BitmapGlyphRow(std::uint8_t c, int row) { return font_data::Bitmap8x8[c][row]; }
