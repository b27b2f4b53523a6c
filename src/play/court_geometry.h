// Court positions that the court picture and the match must agree on.
#pragma once
#include <cstdint>

#include "machine/graph.h"

// The three-point zone's bottom strip: a shooter whose sprite corner y is greater than this stands
// in the zone. The court picture paints the strip's line where the feet (y + 63) are then.
inline constexpr std::int16_t ThreeStripBound = 390;

// Where the court picture puts the basket, so the dropping ball (the 17x17 image at x 312, y 61 to 90)
// passes through the rim and the net.
inline constexpr std::int16_t RimCentreX = 320;
inline constexpr std::int16_t RimY = 81;  // the rim's middle row
inline constexpr std::int16_t RimHalfWidth = 19;
inline constexpr std::int16_t NetBottomY = 106;
inline constexpr std::int16_t BackboardLeft = 264, BackboardTop = 10, BackboardRight = 376, BackboardBottom = 86;
// The playing floor starts here; the baseline lies where the feet of a player at the top bound stand.
inline constexpr std::int16_t FloorTop = 164;
inline constexpr std::int16_t BaselineY = 225;
// The colour of every line painted on the floor, and of the three-point line in particular.
inline constexpr std::int16_t CourtLineColour = Colour::White;
