// Sleeping against absolute deadlines on the monotonic clock.
#include "host/sdl/real_clock.h"

#include <cerrno>
#include <ctime>

std::int64_t MonotonicNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

namespace {
void SleepUntilNs(std::int64_t ns) {
  timespec until{};
  until.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
  until.tv_nsec = static_cast<long>(ns % 1'000'000'000);
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}
}  // namespace

void RealPacer::Advance(std::uint32_t fromMs, std::uint32_t untilMs, const std::function<bool()>& pump) {
  std::int64_t now = MonotonicNs();
  if (!anchored_ || now - DeadlineNs(fromMs) > MaxLagNs) {
    anchored_ = true;
    anchorNs_ = now - static_cast<std::int64_t>(fromMs) * 1'000'000;
  }
  const std::int64_t deadline = DeadlineNs(untilMs);
  if (deadline - now <= LeadNs) {
    pump();
    return;
  }
  for (;;) {
    if (!pump()) return;
    now = MonotonicNs();
    if (now >= deadline) return;
    SleepUntilNs(deadline - now > PumpEveryNs ? now + PumpEveryNs : deadline);
  }
}
