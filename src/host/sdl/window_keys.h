// The window's keyboard and pads as the session's live keys: each event stamped with the game time it
// arrived at, and handed to the session core at its next step, never stamped before the last one.
#pragma once
#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "host/key_bindings.h"
#include "host/key_source.h"
#include "host/sdl/gamepad.h"
#include "host/sdl/live_keys.h"
#include "script/key_event.h"

class WindowKeys final : public KeySource {
 public:
  // The player's bindings, used from the next key on.
  void SetBindings(const KeyBindings& bindings) { keys_.SetBindings(bindings); }
  // The window opened: the pads looked for (as two players' for twoPlayers) and, the first time, the
  // keyboard's Num Lock told to the console.
  void Opened(bool twoPlayers);
  // The window closed: the pads let go.
  void Closed() { pads_.Close(); }

  // A key going down for the game; true when it was Alt+Enter (the window's fullscreen toggle).
  bool Down(const SDL_KeyboardEvent& key) { return keys_.Down(key, live_); }
  void Up(const SDL_KeyboardEvent& key) { keys_.Up(key, live_); }
  void Text(const char* text) { keys_.Text(text, live_); }
  // A pad's event; while the game stands still (holding) what it sends is dropped.
  void Pad(const SDL_Event& event, bool holding);
  // The pads' own rhythm (a held stick's repeat, a button combination's grace).
  void TickPads() { pads_.Tick(live_); }
  // True once when a pad asked for the pause.
  bool TakePauseAsked() { return pads_.TakePauseAsked(); }
  bool AnyPadOpen() const { return pads_.AnyOpen(); }
  // Lets go of every key and pad button held (the window lost the keyboard, the game stands still).
  void ReleaseAll();

  // The count of events taken so far, for Stamp.
  std::size_t Mark() const { return live_.size(); }
  // Stamps the events taken since mark with game time ms.
  void Stamp(std::size_t mark, std::uint32_t ms);
  // The events taken since the last step, stamped no earlier than just after it and no later than nowMs.
  bool TakeUpTo(std::uint32_t nowMs, std::vector<ScriptEvent>& out) override;

 private:
  std::vector<ScriptEvent> live_;
  std::vector<ScriptEvent> padsWhileHeld_;  // what the pads send while the game stands still: dropped
  LiveKeys keys_;
  Gamepads pads_;
  std::uint32_t takenMs_ = 0;  // the game time of the last step that took events
  bool numLockTold_ = false;
};
