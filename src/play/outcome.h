// The shot outcome: roll, statistics, the basket or "Out of Bounds", the restart and the new budget.
#pragma once
#include <cstdint>

#include "play/flight_result.h"

// Called by ShootBall after the flight; x, y the shooter's position, score the shooter's score field,
// flight where the ball ended (taken off the court there).
void ResolveShot(std::int16_t x, std::int16_t y, std::int16_t& score, const FlightResult& flight);
// The ball falling through the net at NetBallX, rows NetDropTop to NetDropBottom (court_geometry.h).
void DropThroughNet();
// The three sound effects of a shot's outcome, numbered as the game numbers them.
enum class Effect { TwoPoints = 1, OutOfBounds = 2, ThreePoints = 3 };
// Plays effect; then silence and 50 ms.
void PlayEffect(Effect effect);
// True when a shot from the shooter's position (x, y) counts three points.
bool InThreePointZone(std::int16_t x, std::int16_t y);
// The number of outcomes n of a shot from (x, y).
int ShotOutcomes(std::int16_t x, std::int16_t y);
