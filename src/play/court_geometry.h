// Court positions that the court picture and the match must agree on.
#pragma once
#include <cstdint>

#include "machine/graph.h"
#include "machine/numbers.h"

// The three-point zone's bottom strip: a shooter whose sprite corner y is greater than this stands
// in the zone. The court picture paints the strip's line where the feet (y + 63) are then.
inline constexpr std::int16_t ThreeStripBound = 390;

// Where the court picture puts the basket, so the dropping ball (the 17x17 image at NetBallX, rows
// NetDropTop to NetDropBottom) passes through the rim and the net.
inline constexpr std::int16_t RimCentreX = 320;
inline constexpr std::int16_t RimY = 81;  // the rim's middle row
inline constexpr std::int16_t RimHalfWidth = 19;
inline constexpr std::int16_t NetBottomY = 106;
inline constexpr std::int16_t BackboardLeft = 264, BackboardTop = 10, BackboardRight = 376, BackboardBottom = 86;
// The playing floor starts here; the baseline lies where the feet of a player at the top bound stand.
inline constexpr std::int16_t FloorTop = 164;
// The floor's other bounds for a player's sprite corner: x from FloorLeft to FloorRight() (each narrowed
// by the speed where a player moves or is pushed), y from FloorTop to FloorBottom(), the row of the start
// and restart spots. The last two follow the screen's size (the 350-line screen stands them higher).
inline constexpr std::int16_t FloorLeft = 20;
inline std::int16_t FloorRight() { return I16(GetMaxX() - 51); }
inline std::int16_t FloorBottom() { return I16(GetMaxY() - 64); }
inline constexpr std::int16_t BaselineY = 225;
// The colour of every line painted on the floor, and of the three-point line in particular.
inline constexpr std::int16_t CourtLineColour = Colour::White;

// The ball dropping through the net: the ball's image at this x, from the top row to the bottom one.
inline constexpr std::int16_t NetBallX = 312;
inline constexpr std::int16_t NetDropTop = 61, NetDropBottom = 90;
// A shot's flight aims at this point above the rim; the three-point zone's arc is measured from its x.
inline constexpr std::int16_t FlightAimX = 310, FlightAimY = 61;
// Sideways flight moves settle on this x (an even x swings across it), and a shot's outcomes are
// counted from its distance to it.
inline constexpr std::int16_t HoopLineX = 319;
// The computer with the ball drives to this x on the floor's top row.
inline constexpr std::int16_t CpuDriveX = 299;
// The computer's shot budget draws from its distance to this x.
inline constexpr std::int16_t CpuBudgetCentreX = 311;
// The start and restart spots: the side with the ball on the left, the other on the right.
inline constexpr std::int16_t LeftSpotX = 219, RightSpotX = 409;
// The scoreboard: each side's name and score, left and right.
inline constexpr std::int16_t HumanNameX = 61, CpuNameX = 525, NameY = 11;
inline constexpr std::int16_t HumanScoreX = 62, CpuScoreX = 524, ScoreY = 37;
