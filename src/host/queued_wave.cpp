// The speaker's wave written ahead into a sound server's queue, every change at its own sample: the
// first change after a silence placed by its due time on the server's clock, each one after it at its
// game-time distance from that one, and the queue rewritten from a change's sample on.
#include "host/queued_wave.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
constexpr double SecondNs = 1e9;
}  // namespace

void QueuedWave::Post(std::uint32_t ms, double hz, std::int64_t dueNs, bool atOnce) {
  if (!atOnce && hz == lastHz_) return;  // the same tone again changes nothing
  const std::uint64_t at = posted_.load(std::memory_order_relaxed);
  if (at - taken_.load(std::memory_order_acquire) >= Capacity) return;  // no audio thread reads them: dropped
  ring_[at % Capacity] = Change{ms, hz, dueNs, atOnce};
  posted_.store(at + 1, std::memory_order_release);
  lastHz_ = hz;
}

void QueuedWave::SetVolume(int percent) { volume_.store(percent, std::memory_order_relaxed); }

void QueuedWave::Restart() {
  written_ = 0;
  anchored_ = false;
  lastPlacedHz_ = 0.0;
  planBegin_ = planEnd_ = 0;
  soundUntil_ = 0;
  for (Kept& k : kept_) k.sample = ~std::uint64_t{0};
  // The new stream starts silent: a tone that sounded when the last one ended is heard again only if it
  // is asked for again (the changes still in the ring are).
  SquareWave::Moment silent = wave_.Now();
  silent.targetHz = 0.0;
  silent.level = 0.0f;
  wave_.Resume(silent);
}

std::uint64_t QueuedWave::Place(const Change& c, std::int64_t nowNs, double playing, std::uint64_t from,
                                std::int64_t latencyNs) {
  if (c.atOnce) {
    anchored_ = false;
    return from;
  }
  // The sample that plays latencyNs after the change's due time, by the server's clock now.
  const double ahead = static_cast<double>(c.dueNs + latencyNs - nowNs) * static_cast<double>(rate_) / SecondNs;
  const auto fresh = static_cast<std::uint64_t>(std::max(0.0, std::round(playing + ahead)));
  const std::uint64_t kept = anchorSample_ + static_cast<std::uint64_t>(c.ms - anchorMs_) * rate_ / 1000u;
  // Kept to the sample, unless a new sound starts and the clocks drifted apart (the game's clock and the
  // server's go at their own rates). A change too late for its sample sounds at the first one still to
  // be taken, and the ones after it keep their places from there.
  const std::uint64_t drift = rate_ / 2000;
  const bool newSound = lastPlacedHz_ <= 0.0;
  const bool drifted = newSound && (kept > fresh + drift || fresh > kept + drift);
  if (!anchored_ || c.ms < anchorMs_ || drifted) {
    anchored_ = true;
    anchorSample_ = std::max(fresh, from);
    anchorMs_ = c.ms;
    return anchorSample_;
  }
  return std::max(kept, from);
}

QueuedWave::Span QueuedWave::Top(const Stand& at, std::int64_t latencyNs, std::uint64_t aheadSamples, float* out,
                                 int capacity) {
  const std::int64_t nowNs = at.nowNs;
  const double playing = at.known ? at.playing : 0.0;
  const std::uint64_t earliest = std::min(at.known ? at.writable : 0, written_);
  std::uint64_t rewriteFrom = written_;
  const int volume = volume_.load(std::memory_order_relaxed);
  if (volume != volumeWritten_) {  // a new loudness from the first sample still to be taken
    volumeWritten_ = volume;
    wave_.SetVolume(volume);
    rewriteFrom = earliest;
  }
  std::uint64_t taken = taken_.load(std::memory_order_relaxed);
  // Not quiet while changes are taken: the keeper must not see the last one gone and the wave still silent.
  if (taken != posted_.load(std::memory_order_acquire)) silent_.store(false);
  while (at.known && taken != posted_.load(std::memory_order_acquire) && planEnd_ - planBegin_ < PlanCapacity) {
    const Change& c = ring_[taken % Capacity];
    const std::uint64_t from =
        planEnd_ > planBegin_ ? std::max(earliest, plan_[(planEnd_ - 1) % PlanCapacity].sample) : earliest;
    const std::uint64_t sample = Place(c, nowNs, playing, from, latencyNs);
    plan_[planEnd_++ % PlanCapacity] = Placed{sample, c.hz};
    lastPlacedHz_ = c.hz;
    rewriteFrom = std::min(rewriteFrom, sample);
    ++taken;
  }
  taken_.store(taken, std::memory_order_release);
  const auto playingAt = static_cast<std::uint64_t>(std::max(0.0, playing));
  std::uint64_t end = std::max(written_, playingAt + aheadSamples);
  std::uint64_t from = std::min(rewriteFrom, written_);
  std::uint64_t base = written_;
  if (from < written_) {
    // Rendered again from the moment kept before the first sample that changes; one not kept (further
    // back than the moments reach) cannot be rewritten: the changes there land at the end of the queue.
    base = from / MomentEvery * MomentEvery;
    const Kept& k = kept_[(base / MomentEvery) % MomentsKept];
    if (k.sample == base) {
      wave_.Resume(k.moment);
    } else {
      for (std::uint64_t p = planBegin_; p < planEnd_; ++p) {
        Placed& e = plan_[p % PlanCapacity];
        e.sample = std::max(e.sample, written_);
      }
      base = from = written_;
    }
  }
  end = std::min(end, base + static_cast<std::uint64_t>(capacity));
  if (end <= from) return Span{from, 0};
  Render(base, end, out);
  if (from > base) std::memmove(out, out + (from - base), (end - from) * sizeof(float));
  written_ = std::max(written_, end);
  // The changes no rewrite can reach back to any more are in the kept moments.
  const std::uint64_t reach = earliest / MomentEvery * MomentEvery;
  while (planBegin_ < planEnd_ && plan_[planBegin_ % PlanCapacity].sample < reach) ++planBegin_;
  bool toCome = false;
  for (std::uint64_t p = planBegin_; p < planEnd_; ++p) {
    const Placed& e = plan_[p % PlanCapacity];
    toCome = toCome || (e.sample >= written_ && e.hz > 0.0);
  }
  const bool sounding = soundUntil_ > playingAt;
  if (sounding) lastSoundNs_.store(nowNs, std::memory_order_relaxed);
  silent_.store(!sounding && !toCome && wave_.Quiet() && taken_.load() == posted_.load(std::memory_order_acquire));
  return Span{from, static_cast<int>(end - from)};
}

void QueuedWave::Render(std::uint64_t begin, std::uint64_t end, float* out) {
  soundUntil_ = std::min(soundUntil_, begin);
  std::uint64_t p = planBegin_;
  while (p < planEnd_ && plan_[p % PlanCapacity].sample < begin) ++p;
  for (std::uint64_t i = begin; i < end;) {
    if (i % MomentEvery == 0) kept_[(i / MomentEvery) % MomentsKept] = Kept{i, wave_.Now()};
    for (; p < planEnd_ && plan_[p % PlanCapacity].sample <= i; ++p) wave_.Set(plan_[p % PlanCapacity].hz);
    std::uint64_t next = std::min(end, (i / MomentEvery + 1) * MomentEvery);
    if (p < planEnd_) next = std::min(next, plan_[p % PlanCapacity].sample);
    const bool quietBefore = wave_.Quiet();
    wave_.Render(out + (i - begin), static_cast<int>(next - i), static_cast<int>(rate_));
    if (!quietBefore || !wave_.Quiet()) soundUntil_ = next;
    i = next;
  }
}
