// The play's one random stream: a 32-bit linear congruential generator, seeded once at start-up.
#pragma once
#include <cstdint>

// Seeds the generator from the time of day; called once at start-up.
void SeedRandom();
// Seeds the generator with a fixed value (--seed N, tests).
void SeedRandomWith(std::uint32_t seed);
// A number spread evenly over 0 .. n - 1 for n >= 1; 0 for n = 0.
std::uint16_t RandomBelow(std::uint16_t n);
// The generator's current state, for tests.
std::uint32_t RandomState();
// Makes every later SeedRandom use seed instead of the time (--seed N).
void FixRandomSeed(std::uint32_t seed);
