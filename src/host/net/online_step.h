// The online game at each step of the game clock, for any host: the local keys handed in, stamped and
// sent; the wait until the other side's keys cover the step (with the line "waiting for the other
// player" after 200 ms, and why when it holds the game); both sides' keys merged out in one order; the
// state check and the stop when the games went apart; the end when the friend left; the real-time pace
// kept in step with the other side's (the side ahead slows down).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/net/online_session.h"
#include "script/key_event.h"

namespace net {

// What the host shows or does while the online step waits.
struct OnlineStepHooks {
  // The line to lay over the game ("" to take it away); the host shows it while it waits.
  std::function<void(const std::string&)> notice;
  // Called about every millisecond while the step waits: the window pumps its events and shows.
  std::function<void()> idle;
  // True once this side's player asked to quit while the step waited.
  std::function<bool()> quit;
};

// The figures of a session, for the checks and the bench.
struct OnlineFigures {
  std::uint32_t delayMs = 0;
  double roundTripMs = 0, loss = 0;
  std::int64_t sessionUs = 0, stalledUs = 0;
  std::uint32_t stalls = 0;             // waits of any length for the other side
  std::vector<std::int64_t> keyLateUs;  // each local key: how much later than its D it reached the game
  std::uint32_t refused = 0;
  std::uint32_t startDelayMs = 0;                                     // D as agreed at the start
  std::vector<std::pair<std::uint32_t, std::uint32_t>> delayChanges;  // each change between points: game ms, D
};

// Writes the figures to path, one name=value a line (nothing for an empty path).
void WriteFiguresTo(const std::string& path, const OnlineFigures& figures);

class OnlineStep {
 public:
  OnlineStep(std::unique_ptr<OnlineSession> session, OnlineStepHooks hooks);
  // Sleeps (real time) until game time untilMs is due on the agreed clock, keeping the packets flowing.
  void Advance(std::uint32_t nowMs, std::uint32_t untilMs);
  // The step at nowMs: local keys that arrived since the last step in, both sides' keys due by nowMs out
  // (in the merged order). Ends the program (ProgramHalt) when the games went apart (code 6) and asks it to
  // quit when the friend left.
  void Step(std::uint32_t nowMs, const std::vector<ScriptEvent>& local, std::vector<ScriptEvent>& merged);
  // The same step in two parts, for a host that keeps its own loop while it waits (the session core's
  // "not yet"): BeginStep hands the local keys in and sends them; TryStep pumps the packets for up to a
  // millisecond and answers true once the step may go on (merged then holds both sides' keys due, unless
  // the friend left or this side's player quit), false while the other side's keys are not in yet.
  void BeginStep(std::uint32_t nowMs, const std::vector<ScriptEvent>& local);
  // sides, when given, gets the side each merged key came from (0 the host, 1 the joiner).
  bool TryStep(std::uint32_t nowMs, std::vector<ScriptEvent>& merged, std::vector<std::uint8_t>* sides = nullptr);
  // The hooks from now on (a layer gets its host's only once the session core is made).
  void SetHooks(OnlineStepHooks hooks) { hooks_ = std::move(hooks); }
  // True once the friend left and the game should end as for a closed window.
  bool FriendGone() const { return friendGone_; }
  // This side ends (its window closed, its game over): the other side is told, its last keys sent.
  void Leave(std::uint32_t nowMs);
  const Agreement& Agreed() const { return session_->Agreed(); }
  // Holds the game on both sides for reason (None lets it go).
  void SetHold(HoldReason reason) { session_->SetHold(reason); }
  OnlineFigures Figures() const;
  // While the window holds the game: the packets keep flowing (the friend is told why), at game time gameMs.
  void KeepTalking(std::uint32_t gameMs) { session_->Pump(0, gameMs); }
  // The window held the game this long: the pace moves on from where it stood.
  void HeldFor(std::int64_t us) { shiftUs_ += us; }
  // The online session underneath (the delay measured and told, between points).
  OnlineSession& Session() { return *session_; }
  // Test only: the other side's key of this index is never played.
  void DropPeerKey(std::uint32_t index) { session_->Keys().DropPeerKey(index); }

 private:
  [[noreturn]] void StopApart(std::uint32_t nowMs, std::uint32_t apartMs);
  std::int64_t DueUs(std::uint32_t gameMs) const { return session_->Agreed().startUs + shiftUs_ + gameMs * 1000ll; }

  std::unique_ptr<OnlineSession> session_;
  OnlineStepHooks hooks_;
  std::int64_t shiftUs_ = 0;  // the pace held back: the waits for the other side, the slowing down
  std::int64_t lastShiftUs_ = 0;
  std::uint32_t nextCheckMs_ = 0;
  bool friendGone_ = false, left_ = false;
  std::int64_t firstStepUs_ = 0, lastStepUs_ = 0;
  std::int64_t stalledUs_ = 0;
  std::uint32_t stalls_ = 0;
  struct LocalKeyAt {
    std::uint32_t ms;
    std::int64_t arrivedUs;
  };
  std::vector<LocalKeyAt> localAt_;  // local keys not yet played, with their arrival
  std::size_t localPlayed_ = 0;
  std::vector<std::int64_t> keyLateUs_;
  std::int64_t stepUs_ = 0, waitFromUs_ = 0;  // the step begun: when, and when its wait began
  bool told_ = false;                         // the wait of this step was shown
};

}  // namespace net
