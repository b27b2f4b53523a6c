// Where a shot's flight ended and in how many steps: what the flight hands to the outcome.
#pragma once
#include <cstdint>

struct FlightResult {
  std::int16_t EndX, EndY;
  int Steps;
};
