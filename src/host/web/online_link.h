// The page's line to the relay as the game's side sees it: whole frames of the relay (a kind byte and its
// payload) sent through the page's transport (page/online.js: a WebRTC data channel, else the WebSocket)
// and taken one at a time as they came, with the line's state. The same calls as the native line over UDP
// (Open, Send, Receive, KeepAlive), so that the online session runs on either.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace web {

// One frame from the relay.
struct OnlineFrame {
  char kind = 0;
  std::vector<std::uint8_t> payload;
};

// The line's state, as the page's transport tells it.
enum class OnlineState : std::uint8_t {
  None,        // never opened
  Connecting,  // reaching the relay, the carrier not chosen yet (frames sent now wait for it)
  Open,        // connected, no room yet (or a create or join was refused: Why says so)
  Waiting,     // a room made, waiting for the other side
  Paired,      // both sides in the room
  Gone,        // the other side left, or the line broke (Why says which)
};

class OnlineLink {
 public:
  // sleep: waits a number of milliseconds, the browser going on meanwhile (the web host's emscripten_sleep).
  explicit OnlineLink(std::function<void(int)> sleep) : sleep_(std::move(sleep)) {}
  // Starts the line to the relay at the WebSocket address relay ("ws://HOST:PORT/"; empty: the page's
  // own choice, its ?relay= or its host on the relay's port); returns an empty string.
  std::string Open(const std::string& relay);
  // Sends one frame; false once the line is gone.
  bool Send(char kind, const std::uint8_t* payload, std::size_t size);
  bool Send(char kind, const std::string& payload) {
    return Send(kind, reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size());
  }
  // The next frame, waiting up to waitMs for one (0: only what is there); nullopt when none came.
  std::optional<OnlineFrame> Receive(int waitMs);
  // Hands every frame that has come to take, one call each, in the order they came.
  void Drain(const std::function<void(const OnlineFrame&)>& take);
  // The page keeps the line alive by itself (a keepalive after 5 s without a frame sent).
  void KeepAlive() {}
  OnlineState State() const;
  // Why the line is gone, or why the relay refused the last create or join.
  std::string Why() const;

 private:
  std::function<void(int)> sleep_;
};

}  // namespace web
