// The speaker's wave for a sound card that asks for blocks: each change of frequency carries its game
// time and takes effect at the sample that time falls on, whatever the block, so the stream is the
// game-time rendering (the --wav file) to the sample, one fixed latency later. The stream keeps its own
// clock (when each sample is asked for, from the callbacks' times), so a change due at a time on the wall
// sounds that latency after it, however long the device has been open. The game posts into a ring the
// audio thread reads without a lock and without allocating. Plain C++: the window's audio callback and
// the tests drive it alike.
#pragma once
#include <array>
#include <atomic>
#include <cstdint>

#include "host/square_wave.h"

class TimedWave {
 public:
  // The changes that may wait for the audio thread (a power of two); more are dropped.
  static constexpr std::uint64_t Capacity = 4096;
  // rate: samples a second; block: the samples of one callback.
  TimedWave(int rate, int block) : rate_(static_cast<std::uint64_t>(rate)), block_(static_cast<std::uint64_t>(block)) {}
  // From game time ms on the wave sounds hz (0: silence); dueNs is when ms is due on the monotonic clock,
  // which places the first change after a silence. With atOnce the change takes effect at the next sample
  // rendered, game time aside. One thread only (the game's).
  void Post(std::uint32_t ms, double hz, std::int64_t dueNs, bool atOnce = false);
  // Fills count samples, asked for at nowNs on the monotonic clock (the audio thread).
  void Fill(float* out, int count, std::int64_t nowNs);
  // True when the wave is silent, its fade done, and no change is still to come (any thread).
  bool Quiet() const { return taken_.load() == posted_.load() && silent_.load(); }
  // When the wave last sounded on the monotonic clock (any thread): a device goes after a real silence.
  std::int64_t LastSoundNs() const { return lastSoundNs_.load(); }
  // Starts the stream afresh in blocks of block samples (a device opened again); not while Fill may run.
  void Restart(int block);
  // The loudness, 0 to 100.
  void SetVolume(int percent) { wave_.SetVolume(percent); }

 private:
  struct Change {
    std::uint32_t ms = 0;
    double hz = 0.0;
    std::int64_t dueNs = 0;
    bool atOnce = false;
  };
  static constexpr std::uint64_t NotPlaced = ~std::uint64_t{0};
  static constexpr int ClockGroup = 16;    // the callbacks whose earliest may move the clock later
  static constexpr int SettledAfter = 64;  // the callbacks after which a stream's lead is known
  // The sample a change takes effect at, no earlier than from; anchors: placed by the clock, not by the
  // change before (the audio thread).
  std::uint64_t Place(const Change& c, std::uint64_t from, bool& anchors) const;
  // Takes the callback's time into the stream's clock (the audio thread).
  void Clock(std::int64_t nowNs);

  std::uint64_t rate_, block_;
  SquareWave wave_;
  // The ring: the game writes posted_, the audio thread taken_.
  std::array<Change, Capacity> ring_{};
  std::atomic<std::uint64_t> posted_{0}, taken_{0};
  std::atomic<bool> silent_{true};
  std::atomic<std::int64_t> lastSoundNs_{0};
  double lastHz_ = -1.0;  // the game's own: the last frequency posted, so a repeat is not posted again
  // The audio thread's own: samples rendered so far, the sample game time anchorMs_ falls on, the change
  // the front change's sample once placed, and the stream's clock: the earliest monotonic time sample 0
  // was asked for (zeroNs_), and the earliest of the last few callbacks'.
  std::uint64_t rendered_ = 0;
  bool anchored_ = false;
  std::uint64_t anchorSample_ = 0;
  std::uint32_t anchorMs_ = 0;
  std::uint64_t heldSample_ = NotPlaced;
  bool clocked_ = false;
  std::int64_t zeroNs_ = 0;
  // A fresh stream asks for its first blocks at once, ahead of real time (the server fills its buffer):
  // how far ahead, as the last few streams showed once they settled, places its changes before its
  // clock has seen that for itself, so that a stream just opened has the latency of one open for minutes.
  // How far ahead one stream runs depends on where in the server's cycle its first block came (by up to
  // two milliseconds): the mean of the last few is nearer the next one's than the last one is.
  static constexpr int AheadsKept = 8;
  std::array<std::int64_t, AheadsKept> aheads_{};
  int aheadsSeen_ = 0;
  std::int64_t aheadNs_ = 0;  // the mean of aheads_
  // Takes a settled stream's lead into the mean (the audio thread).
  void KeepAhead(std::int64_t ns);
  std::int64_t firstNs_ = 0;
  int callbacks_ = 0;
  std::int64_t groupMinNs_ = 0;
  int groupCount_ = 0;
};
