// The shot flight: the ball moves in 2-pixel steps from the shooter toward the hoop, then the outcome.
#pragma once
#include <cstdint>

#include "play/flight_result.h"

// Flies the ball from the shooter's position (x, y) and hands the flight to the outcome (ResolveShot);
// the shooter is read from BallOwner. Where the flight ended and in how many steps.
FlightResult ShootBall(std::int16_t x, std::int16_t y);
// The shape of a flight from (x, y): which axis leads, the blocks of steps and the period of the
// extra 2-pixel moves (-1 for none). Worked out by ShootBall at the start of every flight.
struct FlightPlan {
  bool Steep;
  std::int16_t Dx, Dy, Blocks, BlockLength, Period;
};
FlightPlan PlanFlight(std::int16_t x, std::int16_t y);
// Walks the flight from (x, y) without drawing or waiting: where ShootBall's ball would end, and in how many steps.
FlightResult PlotFlight(std::int16_t x, std::int16_t y);
