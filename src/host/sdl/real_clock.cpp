// Sleeping against absolute deadlines on the monotonic clock, cut short by input.
#include "host/sdl/real_clock.h"

#include <ctime>

// Turns game milliseconds into absolute monotonic deadlines from one anchor, so a late wake
// shortens the next wait instead of adding up.
std::int64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

void RealPacer::Advance(std::uint32_t fromMs, std::uint32_t untilMs, const std::function<bool(bool input)>& wake,
                        const std::function<bool(std::int64_t deadlineNs)>& sleep) {
  std::int64_t now = MonotonicNs();
  if (!anchored_ || now - DeadlineNs(fromMs) > MaxLagNs) {
    anchored_ = true;
    // Makes fromMs due right now: time lost in a stall is dropped, not caught up in a burst.
    anchorNs_ = now - static_cast<std::int64_t>(fromMs) * 1'000'000;
  }
  const std::int64_t deadline = DeadlineNs(untilMs);
  // Freshly anchored at fromMs 0, untilMs 8 returns without sleeping, while 9 sleeps the full 9
  // ms.
  slept_ = deadline - now > LeadNs;
  if (!wake(false) || !slept_) return;
  for (;;) {
    const bool input = sleep(deadline);
    if (!wake(input)) return;
    now = MonotonicNs();
    // Input with more time left sleeps again towards the same deadline.
    if (now >= deadline || (input && deadline - now <= InputLeadNs)) return;
  }
}
