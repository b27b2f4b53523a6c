// The input delay from the round trip and the loss.
#include "host/net/delay_choice.h"

#include <algorithm>
#include <cmath>

namespace net {

std::optional<std::uint32_t> ChooseDelay(std::vector<double> roundTripsMs, double loss) {
  if (roundTripsMs.empty() || loss >= 0.5) return std::nullopt;
  std::sort(roundTripsMs.begin(), roundTripsMs.end());
  const double median = roundTripsMs[roundTripsMs.size() / 2];
  const double high = roundTripsMs[(roundTripsMs.size() * 9) / 10];
  if (median > LongestRoundTripMs) return std::nullopt;
  // One way, the spread of the round trips, a packet's gap, and for loss the packets after a lost one
  // that repeat its keys (with 5 % lost, seven in a row go missing once in 10^9 packets).
  // A short measurement sees few losses: any loss at all is taken as a few in a hundred, and none as
  // perhaps one in a hundred that it missed.
  const double lostInARow = loss <= 0.0 ? 2.0 : loss < 0.1 ? 6.0 : 8.0;
  const double d = median / 2.0 + (high - median) + 10.0 + SendEveryMs * (1.0 + lostInARow);
  const auto ms = static_cast<std::uint32_t>(std::ceil(d / 5.0) * 5.0);
  return std::clamp<std::uint32_t>(ms, 20, 300);
}

}  // namespace net
