// Court positions that the court picture and the match must agree on.
#pragma once
#include <cstdint>

// The three-point zone's bottom strip: a shooter whose sprite corner y is greater than this stands
// in the zone. The court picture paints the strip's line where the feet (y + 63) are then.
inline constexpr std::int16_t ThreeStripBound = 390;
