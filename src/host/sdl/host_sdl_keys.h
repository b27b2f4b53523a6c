// The window's physical keys as the PC keyboard numbers them (scan code set 1).
#pragma once
#include <SDL.h>

#include <cstdint>

struct Set1Key {
  std::uint8_t code = 0;  // 0: the key has no PC code and is not passed on
  bool extended = false;  // a grey key, sent behind E0
};

// The set 1 make code of a physical key.
Set1Key Set1KeyOf(SDL_Scancode scancode);
