// The window's online game: the window host underneath for the picture, the sound and the player's keys,
// and above it the lockstep: the window's keys go to the friend and come back merged with the friend's,
// through a key feed of its own, into the game; the record holds both sides' keys. The one who joined
// plays the second player with the arrows and Ctrl too (they become his W A S D and left Shift).
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "host/net/online_step.h"
#include "machine/host.h"

namespace net {

struct OnlineWindowOptions {
  std::string recordPath;                       // empty: no record
  std::string figuresPath;                      // empty: none
  std::function<void(const std::string&)> say;  // a line over the window's picture ("" takes it away)
  std::function<void()> keepAlive;              // the window's events taken and the window shown once
};

// Makes the online host over the window host. whileHeld is the window's ear on its holding the game
// (SdlOptions::whileHeld calls it): set here, so that the friend's game is held too and told why.
std::unique_ptr<Host> MakeOnlineWindowHost(std::unique_ptr<Host> window, std::unique_ptr<OnlineSession> session,
                                           const OnlineWindowOptions& options, std::function<void(int why)>& whileHeld);

// The joiner's key as the second player's: the arrows his W A S D, either Ctrl his left Shift; any other
// key as it is.
ScriptEvent AsSecondPlayersKey(ScriptEvent event);

// A local key as the key of this side's own player (side 0 plays the first player, side 1 the second):
// the joiner's through AsSecondPlayersKey; the host's W A S D and left Shift are the friend's player's and
// are dropped (false). Typed characters always pass.
bool AsOwnPlayersKey(int side, ScriptEvent& event);

}  // namespace net
