// The window's own keys, which never reach the game: F1 shows the keys, Pause and F2 pause, F3 turns
// the sound off and on, F4 opens the window's menu. They are function keys and Pause only, so the keys the game reads
// (letters, digits, arrows, Enter, Ctrl, Space, Esc, Backspace) stay the game's.
#pragma once
#include <SDL.h>

#include <cstdint>

#include "host/port_menu.h"

enum class PortKey : std::uint8_t { None, Help, Pause, Mute, Menu };

// The port's key a key going down is, None for the game's keys (and for Alt with a function key,
// which belongs to the window manager).
PortKey PortKeyOf(const SDL_KeyboardEvent& key);

// What a key going down does in the window's menu (MenuKey::Other for none of its keys).
MenuKey MenuKeyOf(const SDL_KeyboardEvent& key);
// What a pad's button does in the menu: true with its key in k, false for a button the menu does not use.
bool MenuKeyOfPadButton(std::uint8_t button, MenuKey& k);
