// The square-wave speaker in the audio callback.
#include "platform/host_sdl_audio.h"

#include <cstdio>

namespace {
constexpr float Volume = 0.18f;     // moderate: a square wave is loud
constexpr double RampMs = 2.0;      // the envelope's rise and fall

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

bool SdlSpeaker::Open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "rimblaze: no sound device (%s); the game runs silent\n", SDL_GetError());
    return false;
  }
  SDL_AudioSpec want{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 128;
  want.callback = &SdlSpeaker::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (device_ == 0) {
    std::fprintf(stderr, "rimblaze: no sound device (%s); the game runs silent\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  rate_ = have.freq;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlSpeaker::Close() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  device_ = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlSpeaker::Callback(void* self, Uint8* stream, int bytes) {
  static_cast<SdlSpeaker*>(self)->Fill(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)));
}

void SdlSpeaker::Fill(float* out, int count) {
  const double target = targetHz_.load(std::memory_order_relaxed);
  // A new frequency starts at once with the phase running on; silence fades the last tone out.
  if (target > 0.0) hz_ = target;
  const float goal = target > 0.0 ? 1.0f : 0.0f;
  const auto step = static_cast<float>(1000.0 / (RampMs * rate_));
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
    const double dt = hz_ / rate_;
    double value = phase_ < 0.5 ? 1.0 : -1.0;
    value += PolyBlep(phase_, dt);
    double falling = phase_ + 0.5;
    if (falling >= 1.0) falling -= 1.0;
    value -= PolyBlep(falling, dt);
    out[i] = static_cast<float>(value) * Volume * level_;
    phase_ += dt;
    if (phase_ >= 1.0) phase_ -= static_cast<double>(static_cast<long>(phase_));
  }
}
