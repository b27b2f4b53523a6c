// The input delay D chosen from the round trips and the loss measured before the first key: long enough
// that the other side's keys for a millisecond have come before the game reaches it, a packet or two lost
// on the way included; short enough that a tick of 150 ms hides it.
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

namespace net {

inline constexpr std::uint32_t LongestRoundTripMs = 400;  // beyond it the network is too slow to play
inline constexpr std::uint32_t SendEveryMs = 5;           // a play packet at least this often

// D in game ms from round trips in ms (at least one) and the share of packets lost (0 to 1); nullopt when
// the network is too slow to play (a round trip beyond LongestRoundTripMs, or half the packets lost).
std::optional<std::uint32_t> ChooseDelay(std::vector<double> roundTripsMs, double loss);

}  // namespace net
