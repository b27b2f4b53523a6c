// The shot flight: the ball moves in 2-pixel steps from the shooter toward the hoop, then the outcome.
#pragma once
#include <cstdint>

// Flies the ball from the shooter's position (x, y) and resolves the shot; the shooter is read from BallOwner.
void ShootBall(std::int16_t x, std::int16_t y);
// Where the last flight ended and how many steps it took; read by the trace and tests.
struct FlightResult {
  std::int16_t EndX, EndY;
  int Steps;
};
FlightResult LastFlight();
