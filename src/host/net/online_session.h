// An online session: the room made or joined at the relay, the terms agreed with the other side (the
// seed, the screen mode, both names, the same build, the input delay from the measured round trip, the
// moment to start), and then, at each step of the game clock, the packets of the lockstep both ways.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "host/net/lockstep.h"
#include "host/net/relay_link.h"

namespace net {

// A session that cannot start or go on (no relay, no such room, another build, a network too slow): the
// text is the one line the player reads.
struct OnlineError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct OnlineOptions {
  std::string relay;                             // HOST:PORT
  bool create = true;                            // make a room (--online host) or join one (--online join CODE)
  std::string code;                              // the room to join
  std::string build;                             // this build's id; the other side's must be the same
  std::string name;                              // this side's player's name, as its name file keeps it
  std::optional<std::uint32_t> seed;             // the host's seed (--seed); else one drawn from the system
  std::uint8_t adapter = 0;                      // the host's screen mode: 0 vga, 1 ega, 2 none
  std::optional<std::uint32_t> delayMs;          // a fixed D (tests); else chosen from the measured round trip
  std::function<void(const std::string&)> tell;  // the lines a player reads while the session starts
  std::function<bool()> giveUp;                  // true when the player asked to quit while waiting
};

// What both sides agreed.
struct Agreement {
  std::uint8_t side = 0;  // 0 the host (the first player), 1 the joiner (the second)
  std::uint32_t session = 0;
  std::uint32_t seed = 0;
  std::uint8_t adapter = 0;
  std::uint32_t delayMs = 0;
  std::string names[2];      // the first player's, the second's
  std::int64_t startUs = 0;  // the monotonic moment game time 0 is on this side
  double roundTripMs = 0;
  double loss = 0;
};

// Why the session ended from the network's side.
enum class NetEnd : std::uint8_t { None, PeerLeft, PeerApart };

class OnlineSession {
 public:
  // Reaches the relay, makes or joins the room and agrees the terms: blocks until the game may start;
  // throws OnlineError with the player's line.
  explicit OnlineSession(const OnlineOptions& options);

  const Agreement& Agreed() const { return agreed_; }
  Lockstep& Keys() { return lockstep_; }
  // Reads what has come (waiting up to waitMs for the first frame) and sends a play packet when one is
  // due (forced: now); gameMs is the local game clock.
  void Pump(int waitMs, std::uint32_t gameMs, bool forced = false);
  // Why the other side holds the game, from its latest packet.
  HoldReason PeerHold() const { return peerHold_; }
  void SetHold(HoldReason hold) { hold_ = hold; }
  // The other side left, vanished, or found the games apart.
  NetEnd Ended() const { return ended_; }
  // Tells the other side this one stops (apart: the games went apart), a few times over the loss.
  void SayGoodbye(bool apart, std::uint32_t gameMs);
  // The latest round trip measured in play, ms.
  double RoundTripMs() const { return rttMs_; }
  // Where the other side's game clock is now, as best this side knows.
  double PeerGameMsNow() const;
  // Packets refused (malformed, stale, of another session or side).
  std::uint32_t Refused() const { return refused_; }
  // The input delay the round trips and the loss measured since the last call ask for (nullopt: too few
  // measured, or too slow to play at all); the measuring starts afresh.
  std::optional<std::uint32_t> MeasuredDelay();
  // The host's change of the input delay, told in every play packet from now on (see Play).
  void TellDelay(std::uint16_t delayMs, std::uint16_t atPoint) {
    nextDelayMs_ = delayMs;
    nextDelayPoint_ = atPoint;
  }
  // The latest change the other side told: its delay and the point it follows (0, 0: none).
  std::pair<std::uint16_t, std::uint16_t> PeerDelay() const { return {peerDelayMs_, peerDelayPoint_}; }

 private:
  void Agree(const OnlineOptions& options);
  // Sends the packet with this side's header filled in; its sentMs.
  std::uint32_t SendPacket(Packet packet);
  void Take(const Frame& frame, std::uint32_t gameMs);

  RelayLink link_;
  Agreement agreed_;
  Lockstep lockstep_{0, 0};
  std::uint32_t seq_ = 0, peerSeq_ = 0;
  std::uint32_t peerSentMs_ = 0;
  std::int64_t peerSentSeenUs_ = 0;
  std::int64_t lastSendUs_ = 0, lastHeardUs_ = 0;
  std::int64_t peerGameSeenUs_ = 0;
  double rttMs_ = 0;
  HoldReason hold_ = HoldReason::None, peerHold_ = HoldReason::None;
  NetEnd ended_ = NetEnd::None;
  std::uint32_t refused_ = 0;
  std::size_t sentKeys_ = 0;
  std::vector<double> recentRoundTrips_;  // measured since the last MeasuredDelay
  std::uint32_t heardFromSeq_ = 0, heard_ = 0;
  std::uint16_t nextDelayMs_ = 0, nextDelayPoint_ = 0, peerDelayMs_ = 0, peerDelayPoint_ = 0;
  std::uint32_t sentWatermark_ = 0;
};

}  // namespace net
