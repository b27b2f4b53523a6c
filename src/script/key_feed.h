// The stream of key events a host hands over at each point of the game clock: script events at
// their stamps, live events from the window, and the typematic repeats of the key held last, merged
// in time order (equal times: script and live events first, in their order, then the repeat).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "host/host.h"
#include "script/headless_script.h"
#include "script/typematic.h"

class KeyFeed {
 public:
  explicit KeyFeed(std::vector<ScriptEvent> script) : pending_(std::move(script)) {}
  // Adds an event that happened now (a live key of the window), after every event already due then.
  void AddLive(const ScriptEvent& event);
  // Appends the key events due at nowMs; shot and quit events go to the two callbacks.
  void Take(std::uint32_t nowMs, std::vector<HostEvent>& out, const std::function<void(const std::string&)>& shot,
            const std::function<void()>& quit);
  // True once every script event has been handed over (and the script had some).
  bool ScriptDone() const { return hadScript_ && next_ == pending_.size(); }

 private:
  void Make(std::uint8_t code, bool extended, bool isRepeat, bool typesUsChar, std::vector<HostEvent>& out);
  void Play(const ScriptEvent& event, std::vector<HostEvent>& out, const std::function<void(const std::string&)>& shot,
            const std::function<void()>& quit);

  std::vector<ScriptEvent> pending_;
  std::size_t next_ = 0;
  bool hadScript_ = !pending_.empty();
  Typematic typematic_;
  bool leftShift_ = false;
  bool rightShift_ = false;
  std::array<std::uint8_t, 256> charOfKey_{};  // what each key typed at its last press, for its repeats
  int lastPressed_ = -1;
};
