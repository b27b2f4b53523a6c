// The stream of key events a host hands over at each point of the game clock: script events at
// their stamps, live events from the window, and the typematic repeats of the key held last, merged
// in time order (equal times: script and live events first, in their order, then the repeat). A key's
// release is handed over no sooner than one game millisecond after its press, and otherwise at its own
// time: every press is seen, however short, and a key made and let go inside one of the game's waits is
// not seen held after it, only latched, as the keyboard hook would have left it.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "machine/host.h"
#include "script/key_event.h"
#include "script/typematic.h"

class KeyFeed {
 public:
  // scripted: a script was given, even one without a single event (it is then done at once).
  KeyFeed(std::vector<ScriptEvent> script, bool scripted) : pending_(std::move(script)), hadScript_(scripted) {
    makeAt_.fill(-1);
    breakAt_.fill(-1);
  }
  // Adds an event that happened now (a live key of the window), after every event already due then.
  void AddLive(const ScriptEvent& event);
  // Appends the key events due at nowMs; shot and quit events go to the two callbacks.
  void Take(std::uint32_t nowMs, std::vector<HostEvent>& out, const std::function<void(const std::string&)>& shot,
            const std::function<void()>& quit);
  // True once every script event has been handed over (at once for a script without events).
  bool ScriptDone() const { return hadScript_ && next_ == pending_.size(); }
  // The events held, handed over or still to come: what the feed costs in memory.
  std::size_t HeldEvents() const { return pending_.size(); }

 private:
  void Make(std::uint8_t code, bool extended, std::uint32_t atMs, bool isRepeat, bool typesUsChar);
  void Play(const ScriptEvent& event, const std::function<void(const std::string&)>& shot,
            const std::function<void()>& quit);
  // Queues an event of key (-1: none) stamped atMs, to be handed over once the clock reaches its time:
  // a break no sooner than a millisecond after its key's make, a make or a character not before the
  // key's break or make before it.
  void Emit(int key, const HostEvent& event, std::uint32_t atMs, bool repeat = false);

  std::vector<ScriptEvent> pending_;
  std::size_t next_ = 0;
  bool hadScript_;
  Typematic typematic_;
  bool leftShift_ = false;
  bool rightShift_ = false;
  bool capsLock_ = false, capsHeld_ = false;  // the keyboard's locks, both off at start as the console's
  bool numLock_ = false, numHeld_ = false;
  std::array<std::uint8_t, 256> charOfKey_{};  // what each key typed at its last press, for its repeats
  int lastPressed_ = -1;
  struct Queued {
    std::int64_t atMs;  // the game time it may be handed over from
    HostEvent event;
  };
  // The game time each key's last make and break are handed over from (-1: none yet).
  std::array<std::int64_t, 256> makeAt_, breakAt_;
  std::vector<Queued> queued_;  // events played but not yet handed over, in the order they were played
};
