// Whose player a side's key moves: the joiner's keys as the second player's in a match, the host's
// second-player keys dropped there, every key as it is outside a match.
#include "host/net/players_keys.h"

namespace net {

ScriptEvent AsSecondPlayersKey(ScriptEvent e) {
  if (e.kind == ScriptEvent::Kind::Char) return e;
  std::uint8_t to = 0;
  switch (e.code) {
    case 0x48: to = 0x11; break;  // Up: W
    case 0x50: to = 0x1F; break;  // Down: S
    case 0x4B: to = 0x1E; break;  // Left: A
    case 0x4D: to = 0x20; break;  // Right: D
    case 0x1D:                    // either Ctrl,
    case 0x1C: to = 0x2A; break;  // and either Enter, the first player's shot: the left Shift
    default: return e;
  }
  e.code = to;
  e.extended = false;
  return e;
}

bool AsOwnPlayersKey(int side, ScriptEvent& e) {
  if (side == 1) {
    e = AsSecondPlayersKey(e);
    return true;
  }
  if (e.kind == ScriptEvent::Kind::Char || e.extended) return true;
  switch (e.code) {
    case 0x11:
    case 0x1E:
    case 0x1F:
    case 0x20:
    case 0x2A: return false;  // W A S D, the left Shift
    default: return true;
  }
}

bool PlayersKeys::Play(int side, bool inMatch, bool typing, ScriptEvent& e) {
  if (e.kind != ScriptEvent::Kind::Press && e.kind != ScriptEvent::Kind::Release) return true;
  std::uint16_t& made = made_[side != 0 ? 1 : 0][(e.code & 0x7Fu) + (e.extended ? 128u : 0u)];
  if (e.kind == ScriptEvent::Kind::Release && made != 0) {
    // Let go as it was made.
    const std::uint16_t was = made;
    made = 0;
    if (was == Dropped) return false;
    e.code = static_cast<std::uint8_t>((was - 1) & 0xFF);
    e.extended = was - 1 >= 256;
    return true;
  }
  // Enter confirms on every screen but a match, where it is the first player's shot; the rest of the
  // first player's keys mean nothing to the joiner's screens outside a match, nor the host's second-player
  // keys to his.
  const bool isEnter = (e.code & 0x7Fu) == 0x1C;
  ScriptEvent own = e;
  const bool kept = (isEnter && side != 0 && !inMatch) || AsOwnPlayersKey(side, own);
  if (e.kind == ScriptEvent::Kind::Press) {
    made = kept ? static_cast<std::uint16_t>(1 + own.code + (own.extended ? 256 : 0)) : Dropped;
    if (!kept && e.typesUsChar && typing) {
      // A script's letter of the host's still types itself (a name with a W in it), as the window's
      // typed character does beside its key.
      const char letter = e.code == 0x11 ? 'w' : e.code == 0x1E ? 'a' : e.code == 0x1F ? 's' : e.code == 0x20 ? 'd' : 0;
      if (letter == 0) return false;
      const std::uint32_t ms = e.ms;
      e = ScriptEvent{};
      e.kind = ScriptEvent::Kind::Char;
      e.ms = ms;
      e.ch = static_cast<std::uint8_t>(letter);
      return true;
    }
  }
  e = own;
  return kept;
}

}  // namespace net
