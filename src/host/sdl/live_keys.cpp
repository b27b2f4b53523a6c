// The window's keyboard as the game's key events.
#include "host/sdl/live_keys.h"

#include "host/sdl/host_sdl_keys.h"

namespace {
void AddKey(ScriptEvent::Kind kind, BoundKey key, std::vector<ScriptEvent>& out) {
  ScriptEvent event;
  event.kind = kind;
  event.code = key.code;
  event.extended = key.extended;
  event.typesUsChar = false;  // the layout's own character follows as text input
  out.push_back(event);
  if (kind == ScriptEvent::Kind::Press && key.ch != 0) {
    // A bound key types its game key's character, as the pad's keys do.
    ScriptEvent typed;
    typed.kind = ScriptEvent::Kind::Char;
    typed.ch = key.ch;
    out.push_back(typed);
  }
}
}  // namespace

BoundKey LiveKeys::Bound(SDL_Scancode sc) const {
  const Set1Key code = Set1KeyOf(sc);
  return bindings_.Map(code.code, code.extended);
}

bool LiveKeys::Down(const SDL_KeyboardEvent& key, std::vector<ScriptEvent>& out) {
  const SDL_Scancode sc = key.keysym.scancode;
  lastDownRepeated_ = key.repeat != 0;
  textOfBoundKey_ = false;
  // Alt+Enter belongs to the window: it toggles fullscreen and never reaches the game.
  if ((sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) && (key.keysym.mod & KMOD_ALT) != 0) {
    lastDownRepeated_ = true;
    if (key.repeat != 0) return false;
    swallowed_[static_cast<std::size_t>(sc)] = true;
    return true;
  }
  if (key.repeat != 0) return false;  // the keyboard's repeat is made on the game clock instead
  const Set1Key code = Set1KeyOf(sc);
  if (code.code == 0) return false;
  held_[static_cast<std::size_t>(sc)] = true;
  const BoundKey bound = bindings_.Map(code.code, code.extended);
  textOfBoundKey_ = bound.rebound && bound.ch != 0;
  AddKey(ScriptEvent::Kind::Press, BoundKey{code.code, code.extended, 0, false}, out);
  if (bound.rebound) AddKey(ScriptEvent::Kind::Press, bound, out);
  return false;
}

void LiveKeys::Up(const SDL_KeyboardEvent& key, std::vector<ScriptEvent>& out) {
  const auto sc = static_cast<std::size_t>(key.keysym.scancode);
  if (sc >= held_.size()) return;
  if (swallowed_[sc]) {
    swallowed_[sc] = false;
    return;
  }
  if (!held_[sc]) return;
  held_[sc] = false;
  Release(key.keysym.scancode, out);
}

void LiveKeys::Release(SDL_Scancode sc, std::vector<ScriptEvent>& out) const {
  const Set1Key code = Set1KeyOf(sc);
  AddKey(ScriptEvent::Kind::Release, BoundKey{code.code, code.extended, 0, false}, out);
  const BoundKey bound = Bound(sc);
  if (bound.rebound) AddKey(ScriptEvent::Kind::Release, bound, out);
}

void LiveKeys::ReleaseAll(std::vector<ScriptEvent>& out) {
  for (std::size_t sc = 0; sc < held_.size(); ++sc) {
    if (!held_[sc]) continue;
    held_[sc] = false;
    Release(static_cast<SDL_Scancode>(sc), out);
  }
  swallowed_.fill(false);
}

void LiveKeys::Text(const char* text, std::vector<ScriptEvent>& out) {
  if (lastDownRepeated_) return;  // the repeat types again through the game clock's repeat
  if (textOfBoundKey_) return;    // a bound key typed its game key's character already
  const auto* p = reinterpret_cast<const unsigned char*>(text);
  while (*p != 0) {
    unsigned cp = *p;
    int extra = cp < 0x80 ? 0 : cp < 0xE0 ? 1 : cp < 0xF0 ? 2 : 3;
    if (extra > 0) cp &= 0x3Fu >> extra;
    ++p;
    for (; extra > 0 && (*p & 0xC0u) == 0x80u; --extra, ++p) cp = (cp << 6) | (*p & 0x3Fu);
    if (cp == 0 || cp > 0xFF) continue;
    ScriptEvent event;
    event.kind = ScriptEvent::Kind::Char;
    event.ch = static_cast<std::uint8_t>(cp);
    out.push_back(event);
  }
}
