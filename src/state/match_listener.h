// What hears a match's events besides the trace file: one listener, set by the program (the match
// history), told by the trace's routines of every match start, tick, shot and end whether a trace is open
// or not. The game knows nothing of who listens.
#pragma once

class MatchListener {
 public:
  virtual ~MatchListener() = default;
  // A match began, after the court is set up (MatchState holds its players, names and settings).
  virtual void MatchStarted() = 0;
  // A tick ended.
  virtual void Ticked() = 0;
  // The winning score was reached.
  virtual void MatchEnded() = 0;
  // A shot was resolved, in or out: the point is over, the next begins from the restart spots.
  virtual void ShotResolved() {}
};

// Sets the one listener; nullptr for none (the tests and the picture maker set none).
void SetMatchListener(MatchListener* listener);
