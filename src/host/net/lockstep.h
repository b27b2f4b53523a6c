// Lockstep on the game clock: both sides' keys, each stamped with the game millisecond it is played at,
// merged into one feed in the same order on both sides (at one millisecond the host's keys first, then
// the joiner's), handed over only once the other side's watermark says its keys are complete that far.
// No sockets here: the online session (online_session.h) carries the packets this makes and reads.
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "host/net/packet.h"
#include "script/key_event.h"

namespace net {

class Lockstep {
 public:
  // side: 0 the host, 1 the joiner; delayMs: the input delay D both sides agreed.
  // No key can be stamped before D, so both sides' keys are complete up to D - 1 from the start.
  Lockstep(std::uint8_t side, std::uint32_t delayMs)
      : side_(side),
        delayMs_(delayMs),
        localWatermark_(delayMs > 0 ? delayMs - 1 : 0),
        peerWatermark_(localWatermark_) {}

  // A local key that arrived at game time nowMs: played at nowMs + D (never at or before a watermark
  // already told). Press, release and character events only.
  void AddLocal(const ScriptEvent& event, std::uint32_t nowMs);
  // The local keys are complete up to nowMs + D: called at each step, after its keys.
  void LocalStep(std::uint32_t nowMs);
  // The game waits from now to untilMs: every local key that arrives meanwhile is stamped at untilMs + D
  // or later, so the keys are complete up to just before that already.
  void LocalWait(std::uint32_t untilMs);
  // True when both sides' keys are known up to nowMs, so the step may go on.
  bool Covered(std::uint32_t nowMs) const { return peerWatermark_ >= nowMs && localWatermark_ >= nowMs; }
  // Both sides' keys due by nowMs not handed over yet, merged (by game ms, the host's before the joiner's);
  // only once Covered(nowMs). sides, when given, gets the side of each (0 the host, 1 the joiner).
  void TakeDue(std::uint32_t nowMs, std::vector<ScriptEvent>& out, std::vector<std::uint8_t>* sides = nullptr);

  // The play packet's part for the other side: the watermark, the keys it has not acknowledged (as many as
  // fit; the watermark then stops short of the first left out), the acknowledgement, the latest checks.
  Play MakePlay(std::uint32_t gameMs) const;
  // Takes the other side's play packet (its session, side and order already checked); false, with nothing
  // taken, for one that contradicts what is known (a key rewriting the past, a gap, an acknowledgement of
  // keys never sent).
  bool TakePlay(const Play& play);

  // The state check of the local game at the step of game time ms.
  void AddCheck(std::uint32_t ms, std::uint32_t hash);
  // The first game ms at which the two sides' checks differ, once both are known.
  std::optional<std::uint32_t> Apart() const { return apart_; }

  // Changes D for the keys from now on (both sides agreed on it, between points).
  void SetDelay(std::uint32_t delayMs) { delayMs_ = delayMs; }
  std::uint32_t Delay() const { return delayMs_; }
  std::uint32_t PeerWatermark() const { return peerWatermark_; }
  std::uint32_t PeerGameMs() const { return peerGameMs_; }
  // Test only: the other side's key of this index is taken but never played (a desync on purpose).
  void DropPeerKey(std::uint32_t index) { dropIndex_ = index; }
  // All keys the other side has not acknowledged yet.
  std::size_t Unacknowledged() const { return localKeys_.size() - peerAck_; }

 private:
  void Compare(std::uint32_t ms);

  std::uint8_t side_;
  std::uint32_t delayMs_;
  std::vector<WireKey> localKeys_, peerKeys_;
  std::uint32_t localWatermark_ = 0, peerWatermark_ = 0;
  bool localToldAny_ = true;      // the watermark D - 1 holds from the start
  std::uint32_t peerAck_ = 0;     // how many local keys the other side holds
  std::uint32_t peerGameMs_ = 0;  // its clock in its latest packet
  std::size_t localFed_ = 0, peerFed_ = 0;
  std::optional<std::uint32_t> dropIndex_;
  std::map<std::uint32_t, std::uint32_t> localChecks_, peerChecks_;  // the latest few, by game ms
  std::optional<std::uint32_t> apart_;
};

// The event a wire key stands for, and back.
ScriptEvent EventOf(const WireKey& key);
WireKey WireKeyOf(const ScriptEvent& event);

}  // namespace net
