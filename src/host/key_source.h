// Where the live keys come into a session: the one seam an online (lockstep) layer plugs into. A host
// hands its session core a source of its own keys (the window's, the page's); a layer over them (the
// online game's lockstep, KeyLayer) sends what they give and merges the keys of the other side, stamped
// on the same game clock, and paces the host's real time to the other side's.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "script/key_event.h"

class KeySource {
 public:
  virtual ~KeySource() = default;
  // Appends the live key events stamped up to game time nowMs, in order. False when it cannot tell yet
  // what happened by then (a remote side's keys not in): the core then lets the host idle and asks again.
  virtual bool TakeUpTo(std::uint32_t nowMs, std::vector<ScriptEvent>& out) = 0;
};

// What the session core hands a layer over the host's keys: the keys themselves and the host's ways.
struct KeyLayerParts {
  KeySource* ownKeys = nullptr;                 // this side's player's keys (the window's, or a script's)
  std::function<void()> idle;                   // the host stays alive a moment (its events, its picture)
  std::function<void(const std::string&)> say;  // a line over the picture ("" takes it away); empty: no picture
  std::function<bool()> quitAsked;              // true once this side's player asked to quit (or a signal)
  std::function<void()> quit;                   // ends the session at this step, as a closed window does
};

// A layer between the host's own keys and the session (an online game): the core asks it for the keys
// of each step in place of the host's source, and calls it at the host's pace, hold and end.
class KeyLayer : public KeySource {
 public:
  // Called once by the core, before the first step.
  virtual void Attach(KeyLayerParts parts) = 0;
  // The lines the record holds after its first (the online line with both names); asked at the first step.
  virtual std::string RecordLines() const = 0;
  // After the host's own pacing of a wait from nowMs to untilMs: holds it until untilMs is due on the
  // layer's clock (the moment both sides agreed, moved on by the waits for the other side).
  virtual void Pace(std::uint32_t nowMs, std::uint32_t untilMs) = 0;
  // The host holds the game (why: 1 paused, 2 the help or the menu, 3 the window away) or lets it go (0);
  // about every 30 ms while it holds.
  virtual void Held(int why) = 0;
  // The session ends at game time nowMs (before the record closes).
  virtual void Finish(std::uint32_t nowMs) = 0;
};
