// The merged key stream of a host: script, live keys and typematic repeats on the game clock.
#include "script/key_feed.h"

#include <algorithm>
#include <utility>

#include "machine/pc_keys.h"

namespace {
std::size_t KeyIndex(std::uint8_t code, bool extended) {
  return static_cast<std::size_t>(code) + (extended ? 128u : 0u);
}
}  // namespace

void KeyFeed::AddLive(const ScriptEvent& event) {
  // Live events are stamped with the time they are handed over, after what is due by then.
  const auto at = std::upper_bound(pending_.begin() + static_cast<std::ptrdiff_t>(next_), pending_.end(), event.ms,
                                   [](std::uint32_t ms, const ScriptEvent& e) { return ms < e.ms; });
  pending_.insert(at, event);
}

void KeyFeed::Take(std::uint32_t nowMs, std::vector<HostEvent>& out,
                   const std::function<void(const std::string&)>& shot, const std::function<void()>& quit) {
  for (;;) {
    const bool eventDue = next_ < pending_.size() && pending_[next_].ms <= nowMs;
    const auto repeatAt = typematic_.NextDue();
    const bool repeatDue = repeatAt && *repeatAt <= nowMs;
    // At equal times the event comes first: a release stops the repeat due with it.
    if (eventDue && (!repeatDue || pending_[next_].ms <= *repeatAt)) {
      Play(pending_[next_++], shot, quit);
    } else if (repeatDue) {
      const std::uint32_t at = *repeatAt;
      const RepeatKey key = typematic_.TakeRepeat();
      Make(key.code, key.extended, at, true, false);
    } else {
      break;
    }
  }
  // What is due goes out in the order it was played; a release held back for its press waits.
  std::size_t kept = 0;
  for (Queued& q : queued_) {
    if (q.atMs <= static_cast<std::int64_t>(nowMs))
      out.push_back(q.event);
    else
      queued_[kept++] = q;
  }
  queued_.resize(kept);
  // Events handed over are let go, in batches so that the cost stays small: a window session of any
  // length under any storm of keys holds only what is still to come.
  if (next_ >= 256 && next_ * 2 >= pending_.size()) {
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(next_));
    next_ = 0;
  }
}

void KeyFeed::Emit(int key, const HostEvent& event, std::uint32_t atMs, bool repeat) {
  std::int64_t at = atMs;
  if (key >= 0) {
    const auto k = static_cast<std::size_t>(key);
    if (event.kind == HostEvent::Kind::Break) {
      if (makeAt_[k] >= 0) at = std::max(at, makeAt_[k] + 1);
      breakAt_[k] = at;
    } else if (event.kind == HostEvent::Kind::Make) {
      at = std::max(at, breakAt_[k]);
      if (!repeat) makeAt_[k] = at;  // a repeat's make does not hold back the release: the key was seen held
    } else {
      at = std::max(at, makeAt_[k]);  // a character goes with its key's press
    }
  }
  queued_.push_back(Queued{at, event});
}

void KeyFeed::Make(std::uint8_t code, bool extended, std::uint32_t atMs, bool isRepeat, bool typesUsChar) {
  const std::size_t key = KeyIndex(code, extended);
  Emit(static_cast<int>(key), HostEvent{HostEvent::Kind::Make, code, extended, 0}, atMs, isRepeat);
  if (!isRepeat) {
    lastPressed_ = static_cast<int>(key);
    charOfKey_[key] = 0;
    if (!typesUsChar) return;
    // A printable key types its US-layout character, shifted while a Shift key is held; Caps Lock
    // shifts the letters (and Shift then unshifts them); with Num Lock on the keypad types digits.
    const PcKey* pcKey = FindPcKey(code, extended);
    char ch = pcKey == nullptr ? '\0' : leftShift_ || rightShift_ ? pcKey->Shifted() : pcKey->Plain();
    if (capsLock_ && ch >= 'a' && ch <= 'z')
      ch = static_cast<char>(ch - 'a' + 'A');
    else if (capsLock_ && ch >= 'A' && ch <= 'Z')
      ch = static_cast<char>(ch - 'A' + 'a');
    if (numLock_ && !extended && code >= 0x47 && code <= 0x53 && !(leftShift_ || rightShift_))
      ch = "789-456+1230."[code - 0x47];
    charOfKey_[key] = static_cast<std::uint8_t>(ch);
  }
  // A repeat types the key's character again.
  if (charOfKey_[key] != 0)
    Emit(static_cast<int>(key), HostEvent{HostEvent::Kind::Char, 0, false, charOfKey_[key]}, atMs);
}

void KeyFeed::Play(const ScriptEvent& event, const std::function<void(const std::string&)>& shot,
                   const std::function<void()>& quit) {
  switch (event.kind) {
    case ScriptEvent::Kind::Press:
      if (!event.extended && event.code == 0x2A) leftShift_ = true;
      if (!event.extended && event.code == 0x36) rightShift_ = true;
      // The lock keys turn their lock over once per press, however long they are held.
      if (!event.extended && event.code == 0x3A && !capsHeld_) capsLock_ = !capsLock_;
      if (!event.extended && event.code == 0x45 && !numHeld_) numLock_ = !numLock_;
      if (!event.extended && event.code == 0x3A) capsHeld_ = true;
      if (!event.extended && event.code == 0x45) numHeld_ = true;
      Make(event.code, event.extended, event.ms, false, event.typesUsChar);
      typematic_.Press(event.code, event.extended, event.ms);
      break;
    case ScriptEvent::Kind::Release:
      if (!event.extended && event.code == 0x2A) leftShift_ = false;
      if (!event.extended && event.code == 0x36) rightShift_ = false;
      if (!event.extended && event.code == 0x3A) capsHeld_ = false;
      if (!event.extended && event.code == 0x45) numHeld_ = false;
      Emit(static_cast<int>(KeyIndex(event.code, event.extended)),
           HostEvent{HostEvent::Kind::Break, event.code, event.extended, 0}, event.ms);
      typematic_.Release(event.code, event.extended);
      break;
    case ScriptEvent::Kind::Char:
      // The window's layout typed this for the key pressed just before it.
      if (lastPressed_ >= 0) charOfKey_[static_cast<std::size_t>(lastPressed_)] = event.ch;
      Emit(lastPressed_, HostEvent{HostEvent::Kind::Char, 0, false, event.ch}, event.ms);
      break;
    case ScriptEvent::Kind::Shot: shot(event.file); break;
    case ScriptEvent::Kind::Quit: quit(); break;
  }
}
