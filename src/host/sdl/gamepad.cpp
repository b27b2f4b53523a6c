// The gamepads as keys: what every plugged-in pad holds, merged, turned into key presses and releases.
#include "host/sdl/gamepad.h"

#include <algorithm>
#include <cstdlib>

namespace {
// A direction or the shot of the first player's keys as the second player's.
PadKey SecondPlayers(PadKey key) {
  switch (key) {
    case PadKey::Up: return PadKey::SecondUp;
    case PadKey::Down: return PadKey::SecondDown;
    case PadKey::Left: return PadKey::SecondLeft;
    case PadKey::Right: return PadKey::SecondRight;
    case PadKey::Ctrl: return PadKey::SecondShoot;
    default: return key;
  }
}
}  // namespace

PadKey PadKeyOfButton(int button, bool second) {
  if (second) {
    // A shoots for him; Start is his Enter, to take the options and go on.
    if (button == SDL_CONTROLLER_BUTTON_A) return PadKey::SecondShoot;
    if (button == SDL_CONTROLLER_BUTTON_START) return PadKey::Enter;
    // The inner call passes false, so it goes one level deep: X gives Ctrl, which becomes
    // SecondShoot, while Y stays Space.
    return SecondPlayers(PadKeyOfButton(button, false));
  }
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadKey::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadKey::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadKey::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadKey::Right;
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_START: return PadKey::Enter;
    case SDL_CONTROLLER_BUTTON_X: return PadKey::Ctrl;
    case SDL_CONTROLLER_BUTTON_Y: return PadKey::Space;
    case SDL_CONTROLLER_BUTTON_B: return PadKey::No;
    case SDL_CONTROLLER_BUTTON_BACK: return PadKey::Esc;
    default: return PadKey::None;
  }
}

unsigned StickArrows(int x, int y) {
  unsigned bits = 0;
  // SDL's y axis grows downwards, so a negative y is Up. At (-20000, -13000) the result is 4 | 1 =
  // 5, Up and Left together; a value of exactly 12000 still counts as rest.
  if (y < -Gamepads::DeadZone) bits |= 1u;
  if (y > Gamepads::DeadZone) bits |= 2u;
  if (x < -Gamepads::DeadZone) bits |= 4u;
  if (x > Gamepads::DeadZone) bits |= 8u;
  return bits;
}

void Set1OfPadKey(PadKey key, std::uint8_t& code, bool& extended, std::uint8_t& ch) {
  // Both are preset, so the cases below name only what differs.
  extended = false;
  ch = 0;
  switch (key) {
    case PadKey::Up: code = 0x48, extended = true; break;
    case PadKey::Down: code = 0x50, extended = true; break;
    case PadKey::Left: code = 0x4B, extended = true; break;
    case PadKey::Right: code = 0x4D, extended = true; break;
    case PadKey::Enter: code = 0x1C; break;
    case PadKey::Ctrl: code = 0x1D; break;
    case PadKey::Space: code = 0x39, ch = ' '; break;
    case PadKey::No: code = 0x31, ch = 'n'; break;
    case PadKey::Esc: code = 0x01; break;
    // The second player's letters type nothing from a pad: his d-pad must not write his name.
    case PadKey::SecondUp: code = 0x11; break;
    case PadKey::SecondDown: code = 0x1F; break;
    case PadKey::SecondLeft: code = 0x1E; break;
    case PadKey::SecondRight: code = 0x20; break;
    case PadKey::SecondShoot: code = 0x2A; break;
    // The same code as Ctrl: only the extended flag tells the two keys apart.
    case PadKey::RightCtrl: code = 0x1D, extended = true; break;
    case PadKey::None: code = 0; break;
  }
}

void Gamepads::Open(bool twoPlayers) {
  twoPlayers_ = twoPlayers;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;  // no pads: the keyboard alone
  // The pads already plugged in come as "added" events too; those are opened as they arrive.
}

void Gamepads::Add(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // A pad already open is left alone: a second entry would shift the positions by which Update
  // deals out the players.
  for (const Pad& pad : pads_)
    if (pad.id == id) return;
  Pad pad;
  pad.controller = SDL_GameControllerOpen(deviceIndex);
  if (pad.controller == nullptr) return;
  pad.id = id;
  pads_.push_back(pad);
}

void Gamepads::Remove(SDL_JoystickID id) {
  for (auto it = pads_.begin(); it != pads_.end(); ++it) {
    if (it->id != id) continue;
    SDL_GameControllerClose(it->controller);
    // The pads behind it move up one place, and Update goes by place: when the first of two pads
    // goes, the other is then the only one. The iterator is dead after this, hence the return.
    pads_.erase(it);
    return;
  }
}

void Gamepads::Handle(const SDL_Event& event, std::vector<ScriptEvent>& out) {
  auto find = [this](SDL_JoystickID id) -> Pad* {
    for (Pad& pad : pads_)
      if (pad.id == id) return &pad;
    return nullptr;
  };
  switch (event.type) {
    // SDL gives a device index in this event but an instance id in the removal and input events,
    // so Add takes the index and looks up the id itself.
    case SDL_CONTROLLERDEVICEADDED: Add(event.cdevice.which); return;
    case SDL_CONTROLLERDEVICEREMOVED:
      Remove(event.cdevice.which);  // what it held is let go
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (Pad* pad = find(event.cbutton.which); pad != nullptr && event.cbutton.button < SDL_CONTROLLER_BUTTON_MAX) {
        const int button = event.cbutton.button;
        const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
        if (button == SDL_CONTROLLER_BUTTON_GUIDE && down) pauseAsked_ = true;
        // The index 0 for Back and 1 for Start is shared by downAt, tapPending and
        // ComboButtonCounts; -1 is any other button.
        const int which = button == SDL_CONTROLLER_BUTTON_BACK ? 0 : button == SDL_CONTROLLER_BUTTON_START ? 1 : -1;
        if (which >= 0) {
          const auto w = static_cast<std::size_t>(which), other = static_cast<std::size_t>(1 - which);
          const Uint64 now = SDL_GetTicks64();
          const int otherButton = which == 0 ? SDL_CONTROLLER_BUTTON_START : SDL_CONTROLLER_BUTTON_BACK;
          if (down) {
            pad->downAt[w] = now;
            // The second of the two to go down starts the combo, however long the first was held.
            // If the first already counted as a key, the Update below lets go of it.
            if (pad->buttons[static_cast<std::size_t>(otherButton)] && !pad->combo) {
              pad->combo = true;
              pauseAsked_ = true;
              pad->tapPending[other] = false;
            }
          } else if (!pad->combo && now - pad->downAt[w] < ComboGraceMs) {
            pad->tapPending[w] = true;  // a quick press alone still counts
          }
        }
        pad->buttons[static_cast<std::size_t>(button)] = down;
        // Cleared only once both are up: with Back released first, a Start still held must not
        // turn into Enter. It comes after the release test above, so the last button let go
        // doesn't count as a tap either.
        if (!pad->buttons[SDL_CONTROLLER_BUTTON_BACK] && !pad->buttons[SDL_CONTROLLER_BUTTON_START]) pad->combo = false;
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (Pad* pad = find(event.caxis.which)) {
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) pad->x = event.caxis.value;
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) pad->y = event.caxis.value;
      }
      break;
    default: return;
  }
  Update(out);
}

// Back pressed at 1000 ms and let go at 1080 leaves a pending tap, which the next Update counts as
// held. Still down at 1120, it counts from then on until it is released or Start joins it.
bool Gamepads::ComboButtonCounts(Pad& pad, int which, Uint64 now) {
  const auto w = static_cast<std::size_t>(which);
  if (pad.tapPending[w]) {
    // Reading the tap uses it up, so the next Update finds the key up and sends its release. For
    // the same reason Update asks only once for each button.
    pad.tapPending[w] = false;
    return true;
  }
  const int button = which == 0 ? SDL_CONTROLLER_BUTTON_BACK : SDL_CONTROLLER_BUTTON_START;
  return pad.buttons[static_cast<std::size_t>(button)] && !pad.combo && now - pad.downAt[w] >= ComboGraceMs;
}

void Gamepads::Tick(std::vector<ScriptEvent>& out) {
  for (const Pad& pad : pads_) {
    // No SDL event marks the end of the grace time, so while one of these is down or pending the
    // state is worked out again here. One Update covers every pad.
    if (pad.tapPending[0] || pad.tapPending[1] || pad.buttons[SDL_CONTROLLER_BUTTON_BACK] ||
        pad.buttons[SDL_CONTROLLER_BUTTON_START]) {
      Update(out);
      return;
    }
  }
  // A tap counted at the last update is let go now.
  if (held_[static_cast<std::size_t>(PadKey::Esc)] || held_[static_cast<std::size_t>(PadKey::Enter)]) Update(out);
}

// The state of all pads is first merged into now and only then compared with held_. A key held on
// two pads is thus pressed once, and released when the last of them lets go.
void Gamepads::Update(std::vector<ScriptEvent>& out) {
  std::array<bool, PadKeyCount> now{};
  const Uint64 ticks = SDL_GetTicks64();
  for (std::size_t p = 0; p < pads_.size(); ++p) {
    Pad& pad = pads_[p];
    // In a two-player session a single pad is the second player's; with two, pad 0 is the first
    // player's and pad 1 the second's. Otherwise every pad plays the first player.
    const bool second = twoPlayers_ && (p > 0 || pads_.size() == 1);
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
      PadKey key = PadKeyOfButton(b, second);
      if (twoPlayers_ && key == PadKey::Ctrl) key = PadKey::RightCtrl;  // the left Ctrl shoots for neither
      if (key == PadKey::None) continue;
      bool held = pad.buttons[static_cast<std::size_t>(b)];
      if (b == SDL_CONTROLLER_BUTTON_BACK) held = ComboButtonCounts(pad, 0, ticks);
      if (b == SDL_CONTROLLER_BUTTON_START) held = ComboButtonCounts(pad, 1, ticks);
      if (held) now[static_cast<std::size_t>(key)] = true;
    }
    const unsigned stick = StickArrows(pad.x, pad.y);
    // Adding the bit number works because both groups of four directions stand in the enum in the
    // order of the stick's bits: bit 2 gives Left or SecondLeft.
    const int firstDirection = static_cast<int>(second ? PadKey::SecondUp : PadKey::Up);
    for (int d = 0; d < 4; ++d)
      if ((stick & (1u << d)) != 0) now[static_cast<std::size_t>(firstDirection + d)] = true;
  }
  for (int k = 0; k < PadKeyCount; ++k) {
    const auto i = static_cast<std::size_t>(k);
    if (now[i] == held_[i]) continue;
    // Remembered before the events go out, so that a change is sent once and the next Update
    // compares with the new state.
    held_[i] = now[i];
    ScriptEvent event;
    std::uint8_t ch = 0;
    Set1OfPadKey(static_cast<PadKey>(k), event.code, event.extended, ch);
    event.kind = now[i] ? ScriptEvent::Kind::Press : ScriptEvent::Kind::Release;
    event.typesUsChar = false;  // the character goes as its own event, as the keyboard's does
    out.push_back(event);
    // The character follows its press and has no event on release: B sends the press of 0x31 and
    // then 'n', and later the release alone.
    if (now[i] && ch != 0) {
      ScriptEvent typed;
      typed.kind = ScriptEvent::Kind::Char;
      typed.ch = ch;
      out.push_back(typed);
    }
  }
}

void Gamepads::ReleaseAll(std::vector<ScriptEvent>& out) {
  for (Pad& pad : pads_) {
    pad.buttons.fill(false);
    pad.tapPending.fill(false);
    pad.combo = false;
    // A stick still pushed counts as centred until its next motion event brings a new value.
    pad.x = pad.y = 0;
  }
  // With everything cleared, this sends a release for each key in held_.
  Update(out);
}

void Gamepads::Close() {
  for (Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
  pads_.clear();
  // Unlike ReleaseAll, this forgets the held keys without sending their releases. A second call
  // finds no pads left, so the destructor may follow an explicit Close.
  held_.fill(false);
}
