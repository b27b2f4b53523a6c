// The window's keys and pads, stamped on the game clock and handed to the session core.
#include "host/sdl/window_keys.h"

#include <algorithm>

#include "script/recorder.h"

void WindowKeys::Opened(bool twoPlayers) {
  if (!numLockTold_) {
    // The console starts with Num Lock off, as the machine does; when the keyboard's is on, it
    // hears the key once, so the keypad types as the player sees it and a record replays so.
    numLockTold_ = true;
    TellNumLock((SDL_GetModState() & KMOD_NUM) != 0, 0, live_);
  }
  pads_.Open(twoPlayers);
}

void WindowKeys::Pad(const SDL_Event& event, bool holding) {
  padsWhileHeld_.clear();
  pads_.Handle(event, holding ? padsWhileHeld_ : live_);
}

void WindowKeys::ReleaseAll() {
  keys_.ReleaseAll(live_);
  pads_.ReleaseAll(live_);
}

void WindowKeys::Stamp(std::size_t mark, std::uint32_t ms) {
  for (std::size_t i = mark; i < live_.size(); ++i) live_[i].ms = ms;
}

bool WindowKeys::TakeUpTo(std::uint32_t nowMs, std::vector<ScriptEvent>& out) {
  for (ScriptEvent& event : live_) {
    // Stamped with the game time it arrived at; not before the last step, which is past.
    event.ms = std::clamp(event.ms, takenMs_ + 1, nowMs);
    out.push_back(event);
  }
  live_.clear();
  takenMs_ = nowMs;
  return true;
}
