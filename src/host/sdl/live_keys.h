// The window's keyboard as the game's key events: physical keys as set 1 presses and releases (the
// keyboard's own repeat left out: the game clock repeats), the layout's typed characters beside
// them, Alt+Enter kept for the window, and held keys let go when the window loses the keyboard. A key
// the player bound to one of the game's keys (key_bindings.h) enters as itself and as that key.
#pragma once
#include <SDL.h>

#include <array>
#include <vector>

#include "host/key_bindings.h"
#include "script/key_event.h"

class LiveKeys {
 public:
  // The player's bindings, used from the next key on.
  void SetBindings(const KeyBindings& bindings) { bindings_ = bindings; }
  // Takes a key going down; true when it was Alt+Enter (the window's fullscreen toggle, not the game's).
  bool Down(const SDL_KeyboardEvent& key, std::vector<ScriptEvent>& out);
  void Up(const SDL_KeyboardEvent& key, std::vector<ScriptEvent>& out);
  // Typed text in UTF-8; characters up to U+00FF are the game's 8-bit characters.
  void Text(const char* text, std::vector<ScriptEvent>& out);
  // Keys held when the window loses the keyboard would never see their release: let go of them now.
  void ReleaseAll(std::vector<ScriptEvent>& out);

 private:
  // What the physical key gives the game besides itself, by the binding.
  BoundKey Bound(SDL_Scancode sc) const;
  // The key's release, and the release of the game key it is bound to.
  void Release(SDL_Scancode sc, std::vector<ScriptEvent>& out) const;
  std::array<bool, SDL_NUM_SCANCODES> held_{};
  std::array<bool, SDL_NUM_SCANCODES> swallowed_{};
  bool lastDownRepeated_ = false;
  bool textOfBoundKey_ = false;  // the last key down typed its game key's character: its own is not typed
  KeyBindings bindings_;
};
