// The line to the relay over UDP: one frame per datagram, a kind byte and its payload. Create a room
// ('C' build id, answered 'R' code), join one ('J' code, answered 'P' side or 'E' reason), data both
// ways ('D' packet), the other side gone ('G'), and the keepalive ('K') that keeps the relay's place.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace net {

inline constexpr std::uint16_t DefaultRelayPort = 7717;

// One frame from the relay.
struct Frame {
  char kind = 0;
  std::vector<std::uint8_t> payload;
};

class RelayLink {
 public:
  RelayLink() = default;
  ~RelayLink();
  RelayLink(const RelayLink&) = delete;
  RelayLink& operator=(const RelayLink&) = delete;
  // Opens the socket towards HOST:PORT (or HOST, on the default port); an empty string, or a line saying
  // why it cannot ("cannot find the relay HOST: ...").
  std::string Open(const std::string& relay);
  // Sends one frame; false when the socket refused it (the relay not there yet counts as sent).
  bool Send(char kind, const std::uint8_t* payload, std::size_t size);
  bool Send(char kind, const std::string& payload) {
    return Send(kind, reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size());
  }
  // The next frame, waiting up to waitMs for one (0: only what is there); nullopt when none came. Frames
  // from anywhere but the relay never arrive (the socket is connected to it).
  std::optional<Frame> Receive(int waitMs);
  // Sends a keepalive when the last frame sent is older than a few seconds.
  void KeepAlive();

 private:
  int fd_ = -1;
  std::int64_t lastSentMs_ = 0;
};

// Milliseconds of the monotonic clock.
std::int64_t MonotonicMs();
// Microseconds of the monotonic clock.
std::int64_t MonotonicUs();
// Splits "HOST:PORT" (or "HOST", "[V6]:PORT"); false for a port out of range.
bool SplitRelayAddress(const std::string& relay, std::string& host, std::uint16_t& port);

}  // namespace net
