// The shot outcome: roll, statistics, the basket or "Out of Bounds", the restart and the new budget.
#pragma once
#include <cstdint>

// Called by ShootBall after the flight; x, y the shooter's position, score the shooter's score field.
void ResolveShot(std::int16_t x, std::int16_t y, std::int16_t& score);
// The ball falling through the net at x 312, rows 61 to 90.
void DropThroughNet();
// Sound effect 1 two points, 2 out of bounds, 3 three points; then silence and 50 ms.
void PlayEffect(int kind);
// True when a shot from the shooter's position (x, y) counts three points.
bool InThreePointZone(std::int16_t x, std::int16_t y);
// The number of outcomes n of a shot from (x, y).
int ShotOutcomes(std::int16_t x, std::int16_t y);
