// The speaker's wave for a sound server that keeps a queue of the stream and says where it plays: the
// wave is written well ahead of what plays (a late wake-up never starves the server), and a change of
// tone rewrites the part of the queue the server has not taken yet from its own sample on. The first
// change after a silence lands at the sample that plays one fixed latency after its due time, each one
// after it at its game-time distance from that one, so the queue holds the game-time rendering (the
// --wav file) to the sample, shifted. The game posts into a ring the audio thread reads without a lock
// and without allocating. Plain C++: the sound server's client and the tests drive it alike.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>

#include "host/square_wave.h"

class QueuedWave {
 public:
  // The changes that may wait for the audio thread (a power of two); more are dropped.
  static constexpr std::uint64_t Capacity = 4096;
  // The samples between two kept moments of the wave: a rewrite starts from the one before its sample.
  static constexpr std::uint64_t MomentEvery = 64;
  // The moments kept: the queue a rewrite may reach into is at most this many times MomentEvery.
  static constexpr std::uint64_t MomentsKept = 256;
  // rate: samples a second.
  explicit QueuedWave(int rate) : rate_(static_cast<std::uint64_t>(rate)) {}
  // From game time ms on the wave sounds hz (0: silence); dueNs is when ms is due on the monotonic clock,
  // which places the first change after a silence. With atOnce the change takes effect at the first
  // sample still to be taken, game time aside. One thread only (the game's).
  void Post(std::uint32_t ms, double hz, std::int64_t dueNs, bool atOnce = false);
  // The loudness, 0 to 100 (any thread): from the first sample still to be taken.
  void SetVolume(int percent);
  // Starts a fresh stream at sample 0 (the audio thread, or before it runs).
  void Restart();
  // What to write: samples from the stream's sample `from` on (over what was written there, if anything).
  struct Span {
    std::uint64_t from = 0;
    int count = 0;
  };
  // Where the stream stands at nowNs: the sample playing then (playing, in samples from the stream's
  // start) and the first sample the server has not taken (writable); known false while the server has
  // not said yet (the stream just opened).
  struct Stand {
    std::int64_t nowNs = 0;
    double playing = 0.0;
    std::uint64_t writable = 0;
    bool known = false;
  };
  // Renders into out (room for capacity samples) what the queue needs: once the stand is known, every
  // change taken from the ring at its sample, latencyNs after its due time; and the queue written on
  // to aheadSamples past playing (the audio thread).
  Span Top(const Stand& at, std::int64_t latencyNs, std::uint64_t aheadSamples, float* out, int capacity);
  // The samples written so far (the audio thread).
  std::uint64_t Written() const { return written_; }
  // True when nothing sounds from writable on and no change is still to come (any thread).
  bool Quiet() const { return taken_.load() == posted_.load() && silent_.load(); }
  // When the wave last sounded on the monotonic clock (any thread): a device goes after a real silence.
  std::int64_t LastSoundNs() const { return lastSoundNs_.load(); }

 private:
  struct Change {
    std::uint32_t ms = 0;
    double hz = 0.0;
    std::int64_t dueNs = 0;
    bool atOnce = false;
  };
  struct Placed {
    std::uint64_t sample = 0;
    double hz = 0.0;
  };
  struct Kept {
    std::uint64_t sample = ~std::uint64_t{0};
    SquareWave::Moment moment;
  };
  static constexpr std::uint64_t PlanCapacity = 1024;
  // The sample a change takes effect at, no earlier than from (the audio thread).
  std::uint64_t Place(const Change& c, std::int64_t nowNs, double playing, std::uint64_t from, std::int64_t latencyNs);
  // Renders the stream's samples [begin, end) into out, with the planned changes at their samples,
  // keeping the wave's moments on the way (the audio thread).
  void Render(std::uint64_t begin, std::uint64_t end, float* out);

  std::uint64_t rate_;
  SquareWave wave_;
  // The ring: the game writes posted_, the audio thread taken_.
  std::array<Change, Capacity> ring_{};
  std::atomic<std::uint64_t> posted_{0}, taken_{0};
  std::atomic<bool> silent_{true};
  std::atomic<std::int64_t> lastSoundNs_{0};
  std::atomic<int> volume_{100};
  int volumeWritten_ = 100;
  double lastHz_ = -1.0;  // the game's own: the last frequency posted, so a repeat is not posted again
  // The audio thread's own: samples written so far, the sample game time anchorMs_ falls on, the changes
  // placed in the queue (in order) and the wave's moments every MomentEvery samples.
  std::uint64_t written_ = 0;
  bool anchored_ = false;
  std::uint64_t anchorSample_ = 0;
  std::uint32_t anchorMs_ = 0;
  double lastPlacedHz_ = 0.0;
  std::array<Placed, PlanCapacity> plan_{};
  std::uint64_t planBegin_ = 0, planEnd_ = 0;  // the plan's entries, as counts into the ring plan_
  std::array<Kept, MomentsKept> kept_{};
  std::uint64_t soundUntil_ = 0;  // the sample after the last one written that sounds
};
