// The game clock: milliseconds since start, moved only by Wait and by the idle poll of a busy-wait.
// Key events reach the keyboard line only at those points, stamped with the clock, so every run replays.
#pragma once
#include <cstdint>

// Returns after ms milliseconds of game time (and real time in the window); Wait(0) returns at once.
void Wait(std::uint32_t ms);
// One pass of a busy-wait loop: moves the clock by 1 ms and delivers pending keys, costing no CPU.
void IdlePoll();
// Milliseconds of game time since the program started.
std::uint32_t GameClockMs();
// Puts the clock back to 0; for tests only.
void ResetGameClock();
