// The square wave of the speaker, made sample by sample.
#include "host/square_wave.h"

namespace {
// The band-limiting correction of a step at phase t (in cycles) for a wave advancing dt a sample.
double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}
}  // namespace

void SquareWave::Render(float* out, int count, int rate) {
  const double target = targetHz_.load(std::memory_order_relaxed);
  // A new frequency starts at once; silence fades out the tone last heard.
  if (target > 0.0) hz_ = target;
  const float goal = target > 0.0 ? 1.0f : 0.0f;
  if (goal == 0.0f && level_ <= 0.0f) {  // silence, the fade done: nothing to work out
    for (int i = 0; i < count; ++i) out[i] = 0.0f;
    return;
  }
  const auto step = static_cast<float>(1000.0 / (RampMs * rate));
  const float loudness = Volume * gain_.load(std::memory_order_relaxed);
  for (int i = 0; i < count; ++i) {
    if (level_ < goal) {
      level_ = level_ + step > goal ? goal : level_ + step;
    } else if (level_ > goal) {
      level_ = level_ - step < goal ? goal : level_ - step;
    }
    if (level_ <= 0.0f || hz_ <= 0.0) {
      out[i] = 0.0f;
      continue;
    }
    const double dt = hz_ / rate;
    double value = phase_ < 0.5 ? 1.0 : -1.0;
    value += PolyBlep(phase_, dt);
    double falling = phase_ + 0.5;
    if (falling >= 1.0) falling -= 1.0;
    value -= PolyBlep(falling, dt);
    out[i] = static_cast<float>(value) * loudness * level_;
    phase_ += dt;
    if (phase_ >= 1.0) phase_ -= static_cast<double>(static_cast<long>(phase_));
  }
}
