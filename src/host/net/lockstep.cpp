// Lockstep on the game clock: the local and the other side's keys merged, the watermarks, the checks.
#include "host/net/lockstep.h"

#include <algorithm>

namespace net {
namespace {
constexpr std::size_t ChecksKept = 64;

void KeepLatest(std::map<std::uint32_t, std::uint32_t>& checks) {
  while (checks.size() > ChecksKept) checks.erase(checks.begin());
}
}  // namespace

ScriptEvent EventOf(const WireKey& key) {
  ScriptEvent e;
  e.kind = key.kind;
  e.ms = key.ms;
  e.code = key.code;
  e.extended = key.extended;
  e.typesUsChar = key.typesUsChar;
  e.ch = key.ch;
  return e;
}

WireKey WireKeyOf(const ScriptEvent& event) {
  WireKey k;
  k.ms = event.ms;
  k.kind = event.kind;
  k.code = event.kind == ScriptEvent::Kind::Char ? 0 : event.code;
  k.extended = event.kind != ScriptEvent::Kind::Char && event.extended;
  k.typesUsChar = event.typesUsChar;
  k.ch = event.kind == ScriptEvent::Kind::Char ? event.ch : 0;
  return k;
}

void Lockstep::AddLocal(const ScriptEvent& event, std::uint32_t nowMs) {
  if (event.kind != ScriptEvent::Kind::Press && event.kind != ScriptEvent::Kind::Release &&
      event.kind != ScriptEvent::Kind::Char)
    return;
  WireKey key = WireKeyOf(event);
  key.ms = nowMs + delayMs_;
  // What the other side was told is complete stays so, whatever D became since.
  if (localToldAny_) key.ms = std::max(key.ms, localWatermark_ + 1);
  if (!localKeys_.empty()) key.ms = std::max(key.ms, localKeys_.back().ms);
  localKeys_.push_back(key);
}

void Lockstep::LocalStep(std::uint32_t nowMs) {
  std::uint32_t w = nowMs + delayMs_;
  // A key stamped past now + D (D made smaller) holds the watermark below it.
  if (!localKeys_.empty() && localKeys_.back().ms > w) w = localKeys_.back().ms;
  localWatermark_ = std::max(localWatermark_, w);
  localToldAny_ = true;
}

void Lockstep::LocalWait(std::uint32_t untilMs) {
  if (!localToldAny_) return;
  localWatermark_ = std::max(localWatermark_, untilMs + delayMs_ - 1);
}

void Lockstep::TakeDue(std::uint32_t nowMs, std::vector<ScriptEvent>& out, std::vector<std::uint8_t>* sides) {
  if (!Covered(nowMs)) return;
  // The host's keys (side 0) first at each millisecond, then the joiner's, on both sides alike.
  const std::vector<WireKey>& first = side_ == 0 ? localKeys_ : peerKeys_;
  const std::vector<WireKey>& second = side_ == 0 ? peerKeys_ : localKeys_;
  std::size_t& firstFed = side_ == 0 ? localFed_ : peerFed_;
  std::size_t& secondFed = side_ == 0 ? peerFed_ : localFed_;
  const bool secondIsPeer = side_ == 0;
  for (;;) {
    const bool a = firstFed < first.size() && first[firstFed].ms <= nowMs;
    const bool b = secondFed < second.size() && second[secondFed].ms <= nowMs;
    if (!a && !b) break;
    const bool takeFirst = a && (!b || first[firstFed].ms <= second[secondFed].ms);
    const std::size_t index = takeFirst ? firstFed++ : secondFed++;
    const bool fromPeer = takeFirst != secondIsPeer;
    if (fromPeer && dropIndex_ && index == *dropIndex_) continue;
    out.push_back(EventOf(takeFirst ? first[index] : second[index]));
    if (sides != nullptr) sides->push_back(takeFirst ? 0 : 1);
  }
}

Play Lockstep::MakePlay(std::uint32_t gameMs) const {
  Play p;
  p.gameMs = gameMs;
  p.watermark = localWatermark_;
  p.ack = static_cast<std::uint32_t>(peerKeys_.size());
  p.firstKey = peerAck_;
  for (std::size_t i = peerAck_; i < localKeys_.size(); ++i) {
    if (p.keys.size() == MaxKeysPerPacket) {
      // The rest goes in later packets: the watermark says only what this one holds whole.
      const std::uint32_t next = localKeys_[i].ms;
      p.watermark = std::min(p.watermark, next - 1);
      while (!p.keys.empty() && p.keys.back().ms > p.watermark) p.keys.pop_back();
      break;
    }
    p.keys.push_back(localKeys_[i]);
  }
  auto it = localChecks_.end();
  for (std::size_t n = 0; n < MaxChecksPerPacket && it != localChecks_.begin(); ++n) --it;
  for (; it != localChecks_.end(); ++it) p.checks.push_back(StateCheck{it->first, it->second});
  return p;
}

bool Lockstep::TakePlay(const Play& play) {
  const std::size_t have = peerKeys_.size();
  if (play.firstKey > have || play.ack > localKeys_.size()) return false;
  if (play.watermark < peerWatermark_ && play.firstKey + play.keys.size() > have) return false;
  // Keys new to this side lie past everything it was told was complete.
  for (std::size_t i = 0; i < play.keys.size(); ++i) {
    const std::size_t index = play.firstKey + i;
    if (index < have) {
      if (!(play.keys[i] == peerKeys_[index])) return false;  // a key said twice must say the same
    } else if (play.keys[i].ms <= peerWatermark_ || (!peerKeys_.empty() && play.keys[i].ms < peerKeys_.back().ms)) {
      return false;
    }
  }
  for (std::size_t i = have - play.firstKey; i < play.keys.size(); ++i) peerKeys_.push_back(play.keys[i]);
  peerWatermark_ = std::max(peerWatermark_, play.watermark);
  peerAck_ = std::max(peerAck_, play.ack);
  peerGameMs_ = std::max(peerGameMs_, play.gameMs);
  for (const StateCheck& c : play.checks) {
    if (peerChecks_.count(c.ms) != 0) continue;
    peerChecks_[c.ms] = c.hash;
    KeepLatest(peerChecks_);
    Compare(c.ms);
  }
  return true;
}

void Lockstep::AddCheck(std::uint32_t ms, std::uint32_t hash) {
  localChecks_[ms] = hash;
  KeepLatest(localChecks_);
  Compare(ms);
}

void Lockstep::Compare(std::uint32_t ms) {
  const auto mine = localChecks_.find(ms);
  const auto theirs = peerChecks_.find(ms);
  if (mine == localChecks_.end() || theirs == peerChecks_.end() || mine->second == theirs->second) return;
  if (!apart_ || ms < *apart_) apart_ = ms;
}

}  // namespace net
