// The state check: the game clock, the random state and the visible page, hashed word by word.
#include "host/net/state_check.h"

#include <cstring>

#include "machine/clock.h"
#include "machine/graph.h"
#include "machine/random.h"

namespace net {

std::uint32_t StateHash() {
  std::uint64_t h = 1469598103934665603ull;
  const auto mix = [&h](std::uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
  };
  mix(GameClockMs());
  mix(RandomState());
  mix(static_cast<std::uint64_t>(VisualPage()));
  mix(BkColor());
  const std::uint8_t* pixels = PagePixels(VisualPage());
  const std::size_t bytes = static_cast<std::size_t>(ScreenWidth) * static_cast<std::size_t>(ScreenHeight());
  for (std::size_t i = 0; i + 8 <= bytes; i += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, pixels + i, 8);
    mix(word);
  }
  return static_cast<std::uint32_t>(h ^ (h >> 32));
}

}  // namespace net
