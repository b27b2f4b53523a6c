// The stream of key events a host hands over at each point of the game clock: script events at
// their stamps, live events from the window, and the typematic repeats of the key held last, merged
// in time order (equal times: script and live events first, in their order, then the repeat). A key's
// release never comes in the step that hands over its press (the game would see the key neither held
// nor, on the screens that wait for it held, pressed at all): it comes at the next step, and so does
// anything of the same key after it. Every press is seen, however short, in every host alike. A key's
// release is never handed over in the step of its press: it comes at the next step, so that every
// press is seen, however short, in every host alike.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "host/host.h"
#include "script/key_event.h"
#include "script/typematic.h"

class KeyFeed {
 public:
  // scripted: a script was given, even one without a single event (it is then done at once).
  KeyFeed(std::vector<ScriptEvent> script, bool scripted) : pending_(std::move(script)), hadScript_(scripted) {}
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
  void Make(std::uint8_t code, bool extended, bool isRepeat, bool typesUsChar);
  void Play(const ScriptEvent& event, const std::function<void(const std::string&)>& shot,
            const std::function<void()>& quit);
  // Puts an event of key (-1: none) into the step it is handed over in: a break one step after its
  // key's make when that make is handed over in this step, a make or a character after its key's break.
  void Emit(int key, const HostEvent& event, bool repeat = false);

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
  std::uint64_t step_ = 0;                                   // the steps taken so far, this one included
  std::array<std::uint64_t, 256> makeStep_{}, breakStep_{};  // the step of each key's last make and break
  std::deque<std::vector<HostEvent>> steps_;                 // what goes out at this step and the next ones
};
