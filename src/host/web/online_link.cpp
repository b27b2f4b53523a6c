// The game's side of the page's line to the relay: frames through the page's calls (online_page.h).
#include "host/web/online_link.h"

#include <chrono>

#include "host/web/online_page.h"

namespace web {

std::string OnlineLink::Open(const std::string& relay) {
  rimblaze_online_open(relay.c_str());
  return {};
}

bool OnlineLink::Send(char kind, const std::uint8_t* payload, std::size_t size) {
  std::vector<std::uint8_t> frame(size + 1);
  frame[0] = static_cast<std::uint8_t>(kind);
  for (std::size_t i = 0; i < size; ++i) frame[i + 1] = payload[i];
  return rimblaze_online_send(frame.data(), static_cast<int>(frame.size())) != 0;
}

namespace {
std::optional<OnlineFrame> TakeOne() {
  std::vector<std::uint8_t> frame(1536);
  int size = rimblaze_online_next(frame.data(), static_cast<int>(frame.size()));
  if (size > static_cast<int>(frame.size())) {
    frame.resize(static_cast<std::size_t>(size));
    size = rimblaze_online_next(frame.data(), size);
  }
  if (size <= 0) return std::nullopt;
  OnlineFrame taken;
  taken.kind = static_cast<char>(frame[0]);
  taken.payload.assign(frame.begin() + 1, frame.begin() + size);
  return taken;
}
}  // namespace

std::optional<OnlineFrame> OnlineLink::Receive(int waitMs) {
  // By the clock, not by the sleeps: a browser wakes a short sleep late (4 ms at the least, often).
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
  for (;;) {
    std::optional<OnlineFrame> frame = TakeOne();
    if (frame || std::chrono::steady_clock::now() >= until || State() == OnlineState::Gone) return frame;
    sleep_(1);
  }
}

void OnlineLink::Drain(const std::function<void(const OnlineFrame&)>& take) {
  while (std::optional<OnlineFrame> frame = TakeOne()) take(*frame);
}

OnlineState OnlineLink::State() const {
  const int state = rimblaze_online_state();
  return state >= 0 && state <= 5 ? static_cast<OnlineState>(state) : OnlineState::Gone;
}

std::string OnlineLink::Why() const {
  char text[256] = {};
  rimblaze_online_why(text, sizeof text);
  return text;
}

}  // namespace web
