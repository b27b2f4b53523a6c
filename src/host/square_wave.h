// The speaker's sound as samples: a square wave whose frequency changes at once with its phase
// running on, band-limited edges, and a 2 ms envelope so that starting or stopping does not click.
#pragma once
#include <atomic>

class SquareWave {
 public:
  static constexpr float Volume = 0.18f;  // moderate: a square wave is loud
  static constexpr double RampMs = 2.0;
  // The frequency to sound from now on (any thread), 0 for silence.
  void Set(double hz) { targetHz_.store(hz, std::memory_order_relaxed); }
  // The loudness from now on (any thread): 0 silent to 100, the full Volume.
  void SetVolume(int percent) {
    gain_.store(static_cast<float>(percent < 0     ? 0
                                   : percent > 100 ? 100
                                                   : percent) /
                    100.0f,
                std::memory_order_relaxed);
  }
  // Fills count samples at rate (the audio thread).
  void Render(float* out, int count, int rate);
  // True when silence is asked for and the fade has ended (the audio thread).
  bool Quiet() const { return targetHz_.load(std::memory_order_relaxed) <= 0.0 && level_ <= 0.0f; }
  // Where the wave stands between two samples: enough to render on from there again.
  struct Moment {
    double targetHz = 0.0, hz = 0.0, phase = 0.0;
    float level = 0.0f;
  };
  // The wave's moment now (the audio thread).
  Moment Now() const { return {targetHz_.load(std::memory_order_relaxed), hz_, phase_, level_}; }
  // Takes the wave back to a moment it was at (the audio thread): what it renders next is what it rendered then.
  void Resume(const Moment& m) {
    targetHz_.store(m.targetHz, std::memory_order_relaxed);
    hz_ = m.hz;
    phase_ = m.phase;
    level_ = m.level;
  }

 private:
  std::atomic<double> targetHz_{0.0};
  std::atomic<float> gain_{1.0f};
  double hz_ = 0.0;
  double phase_ = 0.0;  // in cycles, 0 .. 1
  float level_ = 0.0f;  // the envelope, ramped toward 1 while a tone sounds and toward 0 after
};
