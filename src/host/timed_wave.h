// The speaker's wave for a sound card that asks for blocks: each change of frequency carries its game
// time and takes effect at the sample that time falls on, whatever the block, so the stream is the
// game-time rendering (the --wav file) to the sample. Plain C++: the window's audio callback and the
// tests drive it alike.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>

#include "host/square_wave.h"

class TimedWave {
 public:
  // rate: samples a second; block: the samples of one callback, which a change due now still finds ahead.
  TimedWave(int rate, int block) : rate_(static_cast<std::uint64_t>(rate)), block_(static_cast<std::uint64_t>(block)) {}
  // From game time ms on the wave sounds hz (0: silence); dueNs is when ms is due on the monotonic clock,
  // which places the first change after a silence. With atOnce the change takes effect at the next sample
  // rendered, game time aside. Any thread.
  void Post(std::uint32_t ms, double hz, std::int64_t dueNs, bool atOnce = false);
  // Fills count samples, the first of them heard at about nowNs + a block (the audio thread).
  void Fill(float* out, int count, std::int64_t nowNs);
  // True when the wave is silent, its fade done, and no change is still to come (any thread).
  bool Quiet() const { return quiet_.load(); }
  // Starts the stream afresh (a device opened again); not while Fill may run.
  void Restart();
  // The loudness, 0 to 100.
  void SetVolume(int percent) { wave_.SetVolume(percent); }

 private:
  struct Change {
    std::uint32_t ms;
    double hz;
    std::int64_t dueNs;
    bool atOnce;
    std::uint64_t sample = NotPlaced;  // the sample it takes effect at, once Fill has placed it
  };
  static constexpr std::uint64_t NotPlaced = ~std::uint64_t{0};
  // Places a change that has none yet at its sample, no earlier than from (the audio thread).
  void Place(Change& c, std::uint64_t from, std::int64_t nowNs);
  std::uint64_t rate_, block_;
  SquareWave wave_;
  std::mutex mutex_;  // guards changes_ between the game and the audio thread
  std::deque<Change> changes_;
  std::atomic<bool> quiet_{true};
  // The audio thread's own: samples rendered so far, and the sample game time anchorMs_ falls on.
  std::uint64_t rendered_ = 0;
  bool anchored_ = false;
  std::uint64_t anchorSample_ = 0;
  std::uint32_t anchorMs_ = 0;
};
