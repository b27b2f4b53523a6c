// The dribble: half a bounce beside the holder each tick, six waits of 25 ms that pace the game.
#pragma once
#include <cstdint>

// The last step of every tick; x and y are always MatchState.BallX and BallY.
void DribbleBall(std::int16_t& x, std::int16_t& y);
