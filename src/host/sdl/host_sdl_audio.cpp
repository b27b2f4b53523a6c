// The speaker's sound device, taken and let go by a keeper thread; the wave itself is the timed wave.
#include "host/sdl/host_sdl_audio.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "host/sdl/real_clock.h"
#include "host/wav_writer.h"
#include "machine/platform.h"

bool SdlSpeaker::Open() {
  platform::QuietSoundSystem();
  // SDL's PulseAudio driver asks the server to hold a single block, so a block written a little late is a
  // gap in the sound: the server holds two (a player's own setting wins). PipeWire's PulseAudio server
  // reads it too; elsewhere nothing does.
  SDL_setenv("PULSE_LATENCY_MSEC", ServerBufferMs, 0);
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    std::fprintf(stderr, "rimblaze: no sound device (%s); the game runs silent\n", SDL_GetError());
    return false;
  }
  subsystem_ = true;
  if (const char* path = std::getenv("RIMBLAZE_SPEAKER_LOG"); path != nullptr && *path != '\0')
    probe_ = std::fopen(path, "w");
  if (const char* ms = std::getenv("RIMBLAZE_SPEAKER_LET_GO_MS"); ms != nullptr && std::atoll(ms) > 0)
    letGoAfterNs_ = std::atoll(ms) * 1'000'000;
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
  want.samples = AskedBlock;
  want.callback = &SdlSpeaker::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // At the rate asked for, whatever the card's own (SDL converts): a --wav file then holds the very
  // samples the player hears, in the small block asked for (SDL keeps to it whatever the device does;
  // letting the block change crashes SDL 2.26 on closing its dummy device).
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) return false;
  wave_.Restart(have.samples);  // the device starts paused: no callback runs yet
  raised_ = false;
  SDL_PauseAudioDevice(device_, 0);
  open_.store(true);
  Probe("open", have.samples, 0.0, 0);
  return true;
}

void SdlSpeaker::CloseDevice(const char* what) {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // its thread ends: nothing wakes while the speaker is silent
  ProbeTicks();
  device_ = 0;
  open_.store(false);
  Probe(what, 0, 0.0, 0);
}

void SdlSpeaker::Keep() {
  std::unique_lock<std::mutex> lock(mutex_);
  std::int64_t openedNs = MonotonicNs();
  while (!stop_) {
    if (device_ == 0) {
      // Asleep until a tone is asked for; the changes wait in the wave meanwhile, and play from the
      // sample the device starts at, each at its place.
      wake_.wait(lock, [this] { return stop_ || wanted_; });
      if (stop_) break;
      wanted_ = false;
      lock.unlock();
      const bool opened = OpenDevice();
      lock.lock();
      if (!opened) break;  // the card went away: silent from here on
      openedNs = MonotonicNs();
      continue;
    }
    wake_.wait_for(lock, std::chrono::milliseconds(250), [this] { return stop_; });
    if (stop_) break;
    lock.unlock();
    ProbeTicks();
    lock.lock();
    // Let go after a silence in which nothing sounded and nothing was asked for; a device that has not
    // sounded since it opened (the one opened to see that there is one, with the sound off) after a
    // second. A tone posted after this look asks for the device again (the wish is cleared here, under
    // the lock its post takes).
    const bool sounded = wave_.LastSoundNs() > openedNs;
    const std::int64_t letGo = sounded ? letGoAfterNs_ : std::min(letGoAfterNs_, NeverSoundedLetGoNs);
    if (wave_.Quiet() && MonotonicNs() - std::max(openedNs, wave_.LastSoundNs()) >= letGo) {
      wanted_ = false;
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
  CloseDevice("end");  // the last one, whenever the game ends: not after a silence
  if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  subsystem_ = false;
  if (probe_ != nullptr) std::fclose(probe_);
  probe_ = nullptr;
}

void SdlSpeaker::Probe(const char* what, std::uint32_t ms, double hz, std::int64_t dueNs) {
  if (probe_ == nullptr) return;
  std::lock_guard<std::mutex> lock(probeMutex_);
  std::fprintf(probe_, "%s %u %.3f %lld %lld %d\n", what, ms, hz, static_cast<long long>(dueNs),
               static_cast<long long>(MonotonicNs()), open_.load() ? 1 : 0);
}

void SdlSpeaker::Post(std::uint32_t ms, double hz, std::int64_t dueNs, bool atOnce) {
  if (!subsystem_) return;
  Probe(atOnce ? "now" : "tone", ms, hz, dueNs);
  wave_.Post(ms, hz, dueNs, atOnce);
  if (hz <= 0.0) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    wanted_ = true;
  }
  // The keeper takes the device again if it let it go; the game never waits for it. While the device is
  // open the keeper needs no waking: letting it go, it finds the wish set and takes it again at once.
  if (!open_.load()) wake_.notify_one();
}

void SdlSpeaker::Set(std::uint32_t ms, double hz, std::int64_t dueNs) { Post(ms, hz, dueNs, false); }

void SdlSpeaker::SetNow(double hz) { Post(0, hz, 0, true); }

void SdlSpeaker::ProbeTicks() {
  if (probe_ == nullptr) return;
  const std::uint64_t posted = ticksPosted_.load(std::memory_order_acquire);
  std::uint64_t taken = ticksTaken_.load(std::memory_order_relaxed);
  for (; taken != posted; ++taken) {
    const Tick& t = ticks_[taken % TickCapacity];
    Probe("fill", static_cast<std::uint32_t>(t.samples), 0.0, t.ns);
  }
  ticksTaken_.store(taken, std::memory_order_release);
}

void SdlSpeaker::Callback(void* self, Uint8* stream, int bytes) {
  auto* speaker = static_cast<SdlSpeaker*>(self);
  if (!speaker->raised_) {
    // SDL raises the audio thread it makes, but not the sound server's own thread it calls back from
    // (PipeWire's): on that one, a callback a few milliseconds late is a gap. Once an opening, while
    // the stream has nothing to play yet.
    speaker->raised_ = true;
    SDL_SetThreadPriority(SDL_THREAD_PRIORITY_TIME_CRITICAL);
  }
  const std::int64_t now = MonotonicNs();
  const int count = bytes / static_cast<int>(sizeof(float));
  speaker->wave_.Fill(reinterpret_cast<float*>(stream), count, now);
  if (speaker->probe_ == nullptr) return;
  const std::uint64_t at = speaker->ticksPosted_.load(std::memory_order_relaxed);
  if (at - speaker->ticksTaken_.load(std::memory_order_acquire) >= TickCapacity) return;  // the keeper is behind
  speaker->ticks_[at % TickCapacity] = Tick{now, count};
  speaker->ticksPosted_.store(at + 1, std::memory_order_release);
}
