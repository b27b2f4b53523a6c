// Real time for the window host: game time is slept against absolute deadlines on the monotonic
// clock, so a run of short waits does not drift, and the host is called back at least every 8 ms
// while it sleeps to pump events and present (keys are only handed to the game at its own clock
// steps, so fetching them more often would only cost wake-ups).
#pragma once
#include <cstdint>
#include <functional>

// Nanoseconds on the monotonic clock.
std::int64_t MonotonicNs();

class RealPacer {
 public:
  // Half a frame at 60 Hz: the window still answers at once, and a waiting screen costs under 1 %
  // of a core.
  static constexpr std::int64_t PumpEveryNs = 8'000'000;
  // Falling further behind than this (a stalled machine, a dragged window) starts the deadlines afresh.
  static constexpr std::int64_t MaxLagNs = 100'000'000;
  // Game time may run this far ahead of real time: a busy-wait's one-millisecond polls then sleep
  // in runs of eight, so the machine wakes 125 times a second while a screen waits, and the clock
  // never leads the wall by more than 8 ms.
  static constexpr std::int64_t LeadNs = 8'000'000;
  // Sleeps until game time untilMs is due in real time, calling pump at least every 8 ms; returns early,
  // the rest of the wait cut short, as soon as pump returns false (the window closed, a quit signal).
  void Advance(std::uint32_t fromMs, std::uint32_t untilMs, const std::function<bool()>& pump);
  // The game time due at real time ns (after the first Advance).
  std::int64_t GameMsAt(std::int64_t ns) const { return (ns - anchorNs_) / 1'000'000; }
  // Starts the deadlines afresh at the next Advance (after the game clock stood still).
  void Restart() { anchored_ = false; }
  // The real time at which game time ms is due (after the first Advance).
  std::int64_t DeadlineNs(std::uint32_t ms) const { return anchorNs_ + static_cast<std::int64_t>(ms) * 1'000'000; }

 private:
  bool anchored_ = false;
  std::int64_t anchorNs_ = 0;  // the real time of game time 0
};
