// The speaker's sound device, taken and let go by a keeper thread; the wave itself is the timed wave.
#include "host/sdl/host_sdl_audio.h"

#include <chrono>
#include <csignal>
#include <cstdio>

#include "host/sdl/real_clock.h"
#include "host/wav_writer.h"
#include "machine/platform.h"

bool SdlSpeaker::Open() {
  platform::QuietSoundSystem();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "rimblaze: no sound device (%s); the game runs silent\n", SDL_GetError());
    return false;
  }
  subsystem_ = true;
  if (!OpenDevice()) {
    std::fprintf(stderr, "rimblaze: no sound device (%s); the game runs silent\n", SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    return false;
  }
  stop_ = false;
  // The keeper takes no signal: a quit signal must reach the main thread, to cut its sleep short.
  platform::WithSignalsBlocked([this] { keeper_ = std::thread(&SdlSpeaker::Keep, this); });
  return true;
}

bool SdlSpeaker::OpenDevice() {
  SDL_AudioSpec want{};
  want.freq = SpeakerRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 384;
  want.callback = &SdlSpeaker::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  wave_.Restart();
  // At the rate and block asked for, whatever the card's own (SDL converts): a --wav file then holds
  // the very samples the player hears.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) return false;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlSpeaker::CloseDevice() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // its thread ends: nothing wakes while the speaker is silent
  device_ = 0;
}

void SdlSpeaker::Keep() {
  std::unique_lock<std::mutex> lock(mutex_);
  std::int64_t quietSince = MonotonicNs();
  while (!stop_) {
    if (device_ == 0) {
      // Asleep until a tone is asked for; the changes wait in the wave meanwhile, and play from the
      // sample the device starts at, each at its game-time distance from the first.
      wake_.wait(lock, [this] { return stop_ || wanted_; });
      if (stop_) break;
      wanted_ = false;
      lock.unlock();
      const bool opened = OpenDevice();
      lock.lock();
      if (!opened) break;  // the card went away: silent from here on
      quietSince = MonotonicNs();
      continue;
    }
    wake_.wait_for(lock, std::chrono::milliseconds(250), [this] { return stop_; });
    if (stop_) break;
    const std::int64_t now = MonotonicNs();
    if (!wave_.Quiet()) {
      quietSince = now;
    } else if (now - quietSince >= LetGoAfterNs) {
      lock.unlock();
      CloseDevice();
      lock.lock();
    }
  }
}

void SdlSpeaker::Close() {
  if (keeper_.joinable()) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_one();
    keeper_.join();
  }
  CloseDevice();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_ = false;
}

void SdlSpeaker::Post(std::uint32_t ms, double hz, std::int64_t dueNs, bool atOnce) {
  if (!subsystem_) return;
  wave_.Post(ms, hz, dueNs, atOnce);
  if (hz <= 0.0) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    wanted_ = true;
  }
  wake_.notify_one();  // the keeper takes the device again if it let it go; the game never waits for it
}

void SdlSpeaker::Set(std::uint32_t ms, double hz, std::int64_t dueNs) { Post(ms, hz, dueNs, false); }

void SdlSpeaker::SetNow(double hz) { Post(0, hz, 0, true); }

void SdlSpeaker::Callback(void* self, Uint8* stream, int bytes) {
  static_cast<SdlSpeaker*>(self)->wave_.Fill(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)),
                                             MonotonicNs());
}
