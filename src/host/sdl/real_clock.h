// Real time for the window host: game time is slept against absolute deadlines on the monotonic
// clock, so a run of short waits does not drift. The sleep is the host's own (until the deadline or
// the first event of the window system), so a key ends it at once, and nothing else wakes it.
#pragma once
#include <cstdint>
#include <functional>

// Nanoseconds on the monotonic clock.
std::int64_t MonotonicNs();

class RealPacer {
 public:
  // Falling further behind than this (a stalled machine, a dragged window) starts the deadlines afresh.
  static constexpr std::int64_t MaxLagNs = 100'000'000;
  // Game time may run this far ahead of real time: a busy-wait's one-millisecond polls then sleep
  // in runs of eight or nine, so the main thread wakes about 110 times a second while a screen waits.
  static constexpr std::int64_t LeadNs = 8'000'000;
  // A wait that input cuts short ends at once when it has no more than this left: the game takes the
  // key at the end of its one-millisecond step now, not when the lead has run out.
  static constexpr std::int64_t InputLeadNs = LeadNs + 1'000'000;
  // Lets game time untilMs come due. Within the lead it calls wake(false) once and returns. Otherwise
  // it calls wake(false), then sleep(deadline) until the deadline, and wake(input) after each sleep
  // (input: the sleep ended on input); returns early, the rest of the wait cut short, as soon as wake returns false
  // (the window closed, a quit signal), or on input once no more than InputLeadNs is left.
  void Advance(std::uint32_t fromMs, std::uint32_t untilMs, const std::function<bool(bool input)>& wake,
               const std::function<bool(std::int64_t deadlineNs)>& sleep);
  // True when the last Advance had to sleep (the game waits in real time, not within its lead).
  bool Slept() const { return slept_; }
  // The game time due at real time ns (after the first Advance).
  std::int64_t GameMsAt(std::int64_t ns) const { return (ns - anchorNs_) / 1'000'000; }
  // Starts the deadlines afresh at the next Advance (after the game clock stood still).
  void Restart() { anchored_ = false; }
  // The real time at which game time ms is due (after the first Advance).
  std::int64_t DeadlineNs(std::uint32_t ms) const { return anchorNs_ + static_cast<std::int64_t>(ms) * 1'000'000; }

 private:
  bool anchored_ = false;
  bool slept_ = false;
  std::int64_t anchorNs_ = 0;  // the real time of game time 0
};
