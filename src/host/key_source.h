// Where the live keys come into a session: the one seam an online (lockstep) layer plugs into. A host
// hands its session core a source of its own keys (the window's, the page's); a network layer would wrap
// that source, send what it gives and merge the keys of the other side, stamped on the same game clock.
#pragma once
#include <cstdint>
#include <vector>

#include "script/key_event.h"

class KeySource {
 public:
  virtual ~KeySource() = default;
  // Appends the live key events stamped up to game time nowMs, in order. False when it cannot tell yet
  // what happened by then (a remote side's keys not in): the core then lets the host idle and asks again.
  virtual bool TakeUpTo(std::uint32_t nowMs, std::vector<ScriptEvent>& out) = 0;
};
