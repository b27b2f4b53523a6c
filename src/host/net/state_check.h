// The state check of the online game: a hash of what both sides' games must hold alike at one step of
// the game clock (the clock, the random state, the visible page word by word), compared between them.
#pragma once
#include <cstdint>

namespace net {

inline constexpr std::uint32_t CheckEveryMs = 25;  // a check at the first step on or after each 25 ms

// The hash of the game as it stands now.
std::uint32_t StateHash();

}  // namespace net
