// A planted fault for the layer check: a host reading the machine's glyph tables, not its public font.
#pragma once
#include "machine/bitmap_font.h"
#include "machine/font_data.h"
