// The speaker's sound device; the wave itself is made by SquareWave.
#include "host/sdl/host_sdl_audio.h"

#include <dlfcn.h>

#include <cstdio>

#include "host/sdl/real_clock.h"
#include "host/wav_writer.h"

namespace {
extern "C" void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// The sound library SDL loads prints its own lines on stderr when there is no card; the game's one
// line says all there is to say. Its handler is set here, in the copy SDL will load, which stays.
void QuietAlsa() {
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL);
  if (alsa == nullptr) return;  // no ALSA: nothing to quieten
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&IgnoreAlsaError);
}
}  // namespace

bool SdlSpeaker::Open() {
  QuietAlsa();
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
  quietSinceNs_ = MonotonicNs();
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
  rate_ = have.freq;
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void SdlSpeaker::CloseDevice() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // its thread ends: nothing wakes while the speaker is silent
  device_ = 0;
}

void SdlSpeaker::Close() {
  CloseDevice();
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_ = false;
}

void SdlSpeaker::Post(std::uint32_t ms, double hz, std::int64_t dueNs, bool atOnce) {
  if (!subsystem_) return;
  if (device_ == 0) {
    if (hz <= 0.0) return;      // silent already
    if (!OpenDevice()) return;  // the card went away: silent from here on
  }
  wave_.Post(ms, hz, dueNs, atOnce);
}

void SdlSpeaker::Set(std::uint32_t ms, double hz, std::int64_t dueNs) { Post(ms, hz, dueNs, false); }

void SdlSpeaker::SetNow(double hz) { Post(0, hz, 0, true); }

void SdlSpeaker::Idle() {
  if (device_ == 0) return;
  const std::int64_t now = MonotonicNs();
  if (!wave_.Quiet()) {
    quietSinceNs_ = now;
    return;
  }
  if (now - quietSinceNs_ >= LetGoAfterNs) CloseDevice();
}

void SdlSpeaker::Callback(void* self, Uint8* stream, int bytes) {
  static_cast<SdlSpeaker*>(self)->wave_.Fill(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)),
                                             MonotonicNs());
}
