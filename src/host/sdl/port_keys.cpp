// The window's own keys by SDL scan code.
#include "host/sdl/port_keys.h"

// Fixed tables from SDL's scan codes and pad buttons to the window's own keys and the menu's, with
// no state kept between calls. PortControls asks PortKeyOf while the menu is closed and the other
// two while it is open, so F4 can open the menu by one table and act as Esc by another.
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

MenuKey MenuKeyOf(const SDL_KeyboardEvent& key) {
  switch (key.keysym.scancode) {
    case SDL_SCANCODE_UP: return MenuKey::Up;
    case SDL_SCANCODE_DOWN: return MenuKey::Down;
    case SDL_SCANCODE_LEFT: return MenuKey::Left;
    case SDL_SCANCODE_RIGHT: return MenuKey::Right;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return MenuKey::Enter;
    case SDL_SCANCODE_ESCAPE:
    case SDL_SCANCODE_F4: return MenuKey::Esc;
    // Scan codes name places on the keyboard, not letters: on a German layout this is the key
    // marked Z.
    case SDL_SCANCODE_Y: return MenuKey::Yes;
    case SDL_SCANCODE_N: return MenuKey::No;
    default: return MenuKey::Other;
  }
}

bool MenuKeyOfPadButton(std::uint8_t button, MenuKey& k) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: k = MenuKey::Up; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: k = MenuKey::Down; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: k = MenuKey::Left; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: k = MenuKey::Right; return true;
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_START: k = MenuKey::Enter; return true;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: k = MenuKey::Esc; return true;
    // k is left untouched here, so the caller must look at the result first.
    default: return false;
  }
}
