// The window's own keys, which never reach the game: F1 shows the keys, Pause and F2 pause, F3 turns
// the sound off and on, F4 opens the window's menu. They are function keys and Pause only, so the keys the game reads
// (letters, digits, arrows, Enter, Ctrl, Space, Esc, Backspace) stay the game's.
#pragma once
#include <SDL.h>

#include <cstdint>

enum class PortKey : std::uint8_t { None, Help, Pause, Mute, Menu };

// The port's key a key going down is, None for the game's keys (and for Alt with a function key,
// which belongs to the window manager).
PortKey PortKeyOf(const SDL_KeyboardEvent& key);
