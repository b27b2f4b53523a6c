// Whose player a side's key moves in an online game of two: the joiner plays the second player, with his
// own keys or with the first player's (the arrows and Ctrl become his W A S D and left Shift, and in a
// match his Enter his left Shift too: on the other screens it confirms, his name and the end screens as
// the host's), and the host's W A S D and left Shift, the second player's, are dropped (a script's letter
// still types itself). Applied to the merged keys as they are played, on both sides alike, so that both
// records hold the same keys and whether a match is on is the same game moment on both.
#pragma once
#include <array>
#include <cstdint>

#include "script/key_event.h"

namespace net {

// The joiner's key as the second player's: the arrows his W A S D, either Ctrl and either Enter his left
// Shift; any other key as it is.
ScriptEvent AsSecondPlayersKey(ScriptEvent event);

// A side's key as the key of that side's own player in a match (side 0 plays the first player, side 1
// the second): the joiner's through AsSecondPlayersKey; the host's W A S D and left Shift are the other
// player's and are dropped (false). Typed characters always pass.
bool AsOwnPlayersKey(int side, ScriptEvent& event);

class PlayersKeys {
 public:
  // The key of side as it is played now (inMatch: a match is on); false to drop it. A release goes as
  // its press went, so that a key pressed on one side of a match's start or end is let go as it was made.
  // A dropped press of a script's letter (typesUsChar) becomes the character it types while typing.
  // typing: the console takes typed characters now (the names, the prompt: the keyboard hook is out).
  bool Play(int side, bool inMatch, bool typing, ScriptEvent& event);

 private:
  // What each side's held keys (code + 128 for a grey key) became at their press: 0 none held, else 1 +
  // the key they became (+ 256 when grey), or Dropped.
  static constexpr std::uint16_t Dropped = 0xFFFF;
  std::array<std::array<std::uint16_t, 256>, 2> made_{};
};

}  // namespace net
