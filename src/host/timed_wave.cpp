// The speaker's wave with every change at its own sample: the first change after a silence is placed
// by its due time, and each one after it at its game-time distance from that one, to the sample.
#include "host/timed_wave.h"

#include <algorithm>

void TimedWave::Post(std::uint32_t ms, double hz, std::int64_t dueNs, bool atOnce) {
  std::lock_guard<std::mutex> lock(mutex_);
  changes_.push_back(Change{ms, hz, dueNs, atOnce, NotPlaced});
  quiet_.store(false);  // under the lock: Fill cannot call it quiet with the change still to come
}

void TimedWave::Restart() {
  std::lock_guard<std::mutex> lock(mutex_);
  rendered_ = 0;
  anchored_ = false;
}

void TimedWave::Place(Change& c, std::uint64_t from, std::int64_t nowNs) {
  if (c.atOnce) {
    anchored_ = false;
    c.sample = from;
    return;
  }
  // A change due now lands a block and 2 ms ahead of what is rendered: one posted as late as its due
  // time (the game's clock leads the wall, never trails it by much) still finds its sample to come.
  const std::uint64_t lead = block_ + rate_ * 2 / 1000;
  const std::uint64_t drift = rate_ * 2 / 1000;
  const std::int64_t ahead = std::max<std::int64_t>(0, c.dueNs - nowNs);
  const std::uint64_t fresh = from + static_cast<std::uint64_t>(ahead) * rate_ / 1'000'000'000u + lead;
  const std::uint64_t kept = anchorSample_ + static_cast<std::uint64_t>(c.ms - anchorMs_) * rate_ / 1000u;
  // Kept to the sample, unless it is late, or a new sound starts and the clocks drifted apart.
  const bool drifted = wave_.Quiet() && (kept > fresh + drift || fresh > kept + drift);
  if (!anchored_ || c.ms < anchorMs_ || kept < from || drifted) {
    anchored_ = true;
    anchorSample_ = std::max(fresh, from);
    anchorMs_ = c.ms;
    c.sample = anchorSample_;
  } else {
    c.sample = kept;
  }
}

void TimedWave::Fill(float* out, int count, std::int64_t nowNs) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto end = static_cast<std::uint64_t>(count);
  std::uint64_t done = 0;
  while (!changes_.empty()) {
    Change& c = changes_.front();
    if (c.sample == NotPlaced) Place(c, rendered_ + done, nowNs);
    if (c.sample >= rendered_ + end) break;  // in a later block
    const std::uint64_t upto = std::max(c.sample, rendered_ + done) - rendered_;
    wave_.Render(out + done, static_cast<int>(upto - done), static_cast<int>(rate_));
    done = upto;
    wave_.Set(c.hz);
    changes_.pop_front();
  }
  wave_.Render(out + done, static_cast<int>(end - done), static_cast<int>(rate_));
  rendered_ += end;
  quiet_.store(changes_.empty() && wave_.Quiet());
}
