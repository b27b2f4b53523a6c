// The speaker through the sound card: the timed square wave rendered in the audio callback, in
// blocks of 384 samples at 48 kHz, every change at the sample its game time falls on. A keeper thread
// lets the device go after a second of silence (the audio thread ends; the keeper sleeps) and takes
// it again at the next tone, so the game never waits on the sound system.
#pragma once
#include <SDL.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "host/timed_wave.h"

class SdlSpeaker {
 public:
  // Opens the sound device; false (and one line on stderr) when there is none: the game runs silent.
  bool Open();
  void Close();
  // The frequency to sound from game time ms on (0 for silence); dueNs is when ms is due on the
  // monotonic clock (the pacer's deadline), which places the first change after a silence.
  void Set(std::uint32_t ms, double hz, std::int64_t dueNs);
  // The frequency to sound from now on, with no game time (the window lost the keyboard, the end).
  void SetNow(double hz);
  // The loudness, 0 to 100.
  void SetVolume(int percent) { wave_.SetVolume(percent); }
  ~SdlSpeaker() { Close(); }

 private:
  static constexpr std::int64_t LetGoAfterNs = 1'000'000'000;
  bool OpenDevice();
  void CloseDevice();
  void Post(std::uint32_t ms, double hz, std::int64_t dueNs, bool atOnce);
  // The keeper thread: opens the device when a tone is wanted, closes it after a second of silence.
  void Keep();
  static void Callback(void* self, Uint8* stream, int bytes);

  bool subsystem_ = false;
  SDL_AudioDeviceID device_ = 0;  // opened and closed by the keeper once it runs
  TimedWave wave_{48000, 384};    // SpeakerRate, in the blocks asked for
  std::thread keeper_;
  std::mutex mutex_;  // guards stop_ and wanted_
  std::condition_variable wake_;
  bool stop_ = false;
  bool wanted_ = false;  // a tone was asked for since the keeper last looked
};
