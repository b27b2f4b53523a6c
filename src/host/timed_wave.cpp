// The speaker's wave with every change at its own sample: the first change after a silence is placed
// by its due time on the stream's clock, and each one after it at its game-time distance from that one,
// to the sample.
#include "host/timed_wave.h"

#include <algorithm>

namespace {
constexpr std::int64_t SecondNs = 1'000'000'000;
}  // namespace

void TimedWave::Post(std::uint32_t ms, double hz, std::int64_t dueNs, bool atOnce) {
  if (!atOnce && hz == lastHz_) return;  // the same tone again changes nothing
  const std::uint64_t at = posted_.load(std::memory_order_relaxed);
  if (at - taken_.load(std::memory_order_acquire) >= Capacity) return;  // no audio thread reads them: dropped
  ring_[at % Capacity] = Change{ms, hz, dueNs, atOnce};
  posted_.store(at + 1, std::memory_order_release);
  lastHz_ = hz;
}

void TimedWave::Restart(int block) {
  block_ = static_cast<std::uint64_t>(block);
  rendered_ = 0;
  anchored_ = false;
  heldSample_ = NotPlaced;  // placed in the stream that ended: placed again in the new one
  clocked_ = false;
}

void TimedWave::Clock(std::int64_t nowNs) {
  // The time sample 0 was asked for, as this callback tells it. A callback that comes late tells a later
  // time: the stream's clock is the earliest any callback told.
  const std::int64_t zero = nowNs - static_cast<std::int64_t>(rendered_ * SecondNs / rate_);
  if (!clocked_) {
    clocked_ = true;
    // As far ahead as the last stream's first blocks were asked for: its clock, before this one's shows.
    zeroNs_ = zero - aheadNs_;
    firstNs_ = nowNs;
    groupCount_ = 0;
    callbacks_ = 0;
  }
  zeroNs_ = std::min(zeroNs_, zero);
  if (callbacks_ < SettledAfter && ++callbacks_ == SettledAfter) KeepAhead(firstNs_ - zeroNs_);
  // The stream may slip later for good (the server ran dry, its clock runs slow): when the earliest of
  // the last few callbacks is later by more than half a millisecond, the clock follows it.
  groupMinNs_ = groupCount_ == 0 ? zero : std::min(groupMinNs_, zero);
  if (++groupCount_ == ClockGroup) {
    if (groupMinNs_ > zeroNs_ + SecondNs / 2000) zeroNs_ = groupMinNs_;
    groupCount_ = 0;
  }
}

void TimedWave::KeepAhead(std::int64_t ns) {
  aheads_[static_cast<std::size_t>(aheadsSeen_ % AheadsKept)] = ns;
  // Counted on past the ring's size only as far as its place in it needs.
  aheadsSeen_ = aheadsSeen_ + 1 < 2 * AheadsKept ? aheadsSeen_ + 1 : AheadsKept;
  const int kept = std::min(aheadsSeen_, AheadsKept);
  std::int64_t sum = 0;
  for (int i = 0; i < kept; ++i) sum += aheads_[static_cast<std::size_t>(i)];
  aheadNs_ = sum / kept;
}

std::uint64_t TimedWave::Place(const Change& c, std::uint64_t from, bool& anchors) const {
  anchors = true;
  if (c.atOnce) return from;
  // A change due at a time is asked for a block and a millisecond after it: the game posts it up to 8 ms
  // before it is due and at most a millisecond after (it wakes at its deadline), so it finds its sample
  // still to come, in the block the callback after its post asks for.
  const std::uint64_t lead = block_ + rate_ / 1000;
  const std::int64_t since = std::max<std::int64_t>(0, c.dueNs - zeroNs_);
  const std::uint64_t fresh = static_cast<std::uint64_t>(since) * rate_ / SecondNs + lead;
  const std::uint64_t kept = anchorSample_ + static_cast<std::uint64_t>(c.ms - anchorMs_) * rate_ / 1000u;
  // Kept to the sample, unless a new sound starts and the clocks drifted apart. A change that comes too
  // late for its sample sounds at once, and the ones after it keep their places.
  const std::uint64_t drift = rate_ / 2000;
  const bool drifted = wave_.Quiet() && (kept > fresh + drift || fresh > kept + drift);
  if (!anchored_ || c.ms < anchorMs_ || drifted) return std::max(fresh, from);
  anchors = false;
  return std::max(kept, from);
}

void TimedWave::Fill(float* out, int count, std::int64_t nowNs) {
  Clock(nowNs);
  const auto end = static_cast<std::uint64_t>(count);
  std::uint64_t done = 0;
  std::uint64_t taken = taken_.load(std::memory_order_relaxed);
  // Not quiet while changes are taken: the keeper must not see the last one gone and the wave still silent.
  if (taken != posted_.load(std::memory_order_acquire)) silent_.store(false);
  while (taken != posted_.load(std::memory_order_acquire)) {
    const Change& c = ring_[taken % Capacity];
    if (heldSample_ == NotPlaced) {
      bool anchors = false;
      const std::uint64_t at = Place(c, rendered_ + done, anchors);
      // A change placed by the clock waits for the block it falls in: the clock knows more by then.
      if (anchors && at >= rendered_ + end) break;
      if (anchors) {
        anchored_ = !c.atOnce;
        anchorSample_ = at;
        anchorMs_ = c.ms;
      }
      heldSample_ = at;
    }
    if (heldSample_ >= rendered_ + end) break;  // in a later block
    const std::uint64_t upto = std::max(heldSample_, rendered_ + done) - rendered_;
    wave_.Render(out + done, static_cast<int>(upto - done), static_cast<int>(rate_));
    done = upto;
    wave_.Set(c.hz);
    heldSample_ = NotPlaced;
    taken_.store(++taken, std::memory_order_release);
  }
  wave_.Render(out + done, static_cast<int>(end - done), static_cast<int>(rate_));
  rendered_ += end;
  const bool silent = wave_.Quiet();
  if (!silent) lastSoundNs_.store(nowNs, std::memory_order_relaxed);
  silent_.store(silent);
}
