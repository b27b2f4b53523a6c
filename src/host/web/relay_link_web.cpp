// The line to the relay in the page: the online session's RelayLink over the page's transport (a WebRTC
// data channel, else the WebSocket; web::OnlineLink), so that the page plays the same protocol and the same
// lockstep as the window. The page keeps the line alive itself and closes it when it is left.
#include <chrono>

#include "host/net/relay_link.h"
#include "host/web/online_link.h"
#include "host/web/page_line.h"

namespace net {
namespace {
// The page's one line, which waits through the web host's sleep.
web::OnlineLink& Line() {
  static web::OnlineLink line(web::LineSleep);
  return line;
}

// A relay's address as the page takes it (a WebSocket address, or HOST:PORT); anything else is the page's
// own choice (its ?relay=, else its host on the relay's port).
bool IsAddress(const std::string& relay) {
  if (relay.rfind("ws://", 0) == 0 || relay.rfind("wss://", 0) == 0) return true;
  const std::size_t colon = relay.rfind(':');
  return colon != std::string::npos && colon > 0 && colon + 1 < relay.size() &&
         relay.find_first_not_of("0123456789", colon + 1) == std::string::npos;
}
}  // namespace

std::int64_t MonotonicMs() { return MonotonicUs() / 1000; }

std::int64_t MonotonicUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

RelayLink::~RelayLink() = default;

std::string RelayLink::Open(const std::string& relay) {
  fd_ = 0;
  return Line().Open(IsAddress(relay) ? relay : "");
}

bool RelayLink::Send(char kind, const std::uint8_t* payload, std::size_t size) {
  lastSentMs_ = MonotonicMs();
  return Line().Send(kind, payload, size);
}

std::optional<Frame> RelayLink::Receive(int waitMs) {
  std::optional<web::OnlineFrame> got = Line().Receive(waitMs);
  if (!got) return std::nullopt;
  Frame f;
  f.kind = got->kind;
  f.payload = std::move(got->payload);
  return f;
}

void RelayLink::KeepAlive() {}

}  // namespace net
