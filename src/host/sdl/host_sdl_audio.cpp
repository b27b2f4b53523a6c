// The speaker's sound device; the wave itself is made by SquareWave.
#include "host/sdl/host_sdl_audio.h"

#include <dlfcn.h>

#include <cstdio>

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
  SDL_AudioSpec want{};
  want.freq = SpeakerRate;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 384;
  want.callback = &SdlSpeaker::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // At the rate asked for, whatever the card's own (SDL converts): a --wav file then holds the very
  // samples the player hears.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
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
  auto* speaker = static_cast<SdlSpeaker*>(self);
  speaker->wave_.Render(reinterpret_cast<float*>(stream), bytes / static_cast<int>(sizeof(float)), speaker->rate_);
}
