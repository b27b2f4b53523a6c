// The window's keyboard as the game's key events: physical keys as set 1 presses and releases (the
// keyboard's own repeat left out: the game clock repeats), the layout's typed characters beside
// them, Alt+Enter kept for the window, and held keys let go when the window loses the keyboard.
#pragma once
#include <SDL.h>

#include <array>
#include <vector>

#include "script/key_event.h"

class LiveKeys {
 public:
  // Takes a key going down; true when it was Alt+Enter (the window's fullscreen toggle, not the game's).
  bool Down(const SDL_KeyboardEvent& key, std::vector<ScriptEvent>& out);
  void Up(const SDL_KeyboardEvent& key, std::vector<ScriptEvent>& out);
  // Typed text in UTF-8; characters up to U+00FF are the game's 8-bit characters.
  void Text(const char* text, std::vector<ScriptEvent>& out);
  // Keys held when the window loses the keyboard would never see their release: let go of them now.
  void ReleaseAll(std::vector<ScriptEvent>& out);

 private:
  std::array<bool, SDL_NUM_SCANCODES> held_{};
  std::array<bool, SDL_NUM_SCANCODES> swallowed_{};
  bool lastDownRepeated_ = false;
};
