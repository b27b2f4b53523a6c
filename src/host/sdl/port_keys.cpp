// The window's own keys by SDL scan code.
#include "host/sdl/port_keys.h"

PortKey PortKeyOf(const SDL_KeyboardEvent& key) {
  if ((key.keysym.mod & KMOD_ALT) != 0) return PortKey::None;
  switch (key.keysym.scancode) {
    case SDL_SCANCODE_F1: return PortKey::Help;
    case SDL_SCANCODE_F2:
    case SDL_SCANCODE_PAUSE: return PortKey::Pause;
    case SDL_SCANCODE_F3: return PortKey::Mute;
    case SDL_SCANCODE_F4: return PortKey::Menu;
    default: return PortKey::None;
  }
}
