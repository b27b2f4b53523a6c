// The speaker through the sound card: the timed square wave rendered in the audio callback, in
// blocks of 384 samples at 48 kHz, every change at the sample its game time falls on. The device is
// let go after a second of silence (its thread ends) and taken again at the next tone.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <optional>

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
  // Lets the device go once the speaker has been silent a while; called from the window's waits.
  void Idle();
  // The loudness, 0 to 100.
  void SetVolume(int percent) { wave_.SetVolume(percent); }
  ~SdlSpeaker() { Close(); }

 private:
  static constexpr std::int64_t LetGoAfterNs = 1'000'000'000;
  bool OpenDevice();
  void CloseDevice();
  void Post(std::uint32_t ms, double hz, std::int64_t dueNs, bool atOnce);
  static void Callback(void* self, Uint8* stream, int bytes);

  bool subsystem_ = false;
  SDL_AudioDeviceID device_ = 0;
  int rate_ = 48000;  // SpeakerRate, as the card was asked
  TimedWave wave_{48000, 384};
  std::int64_t quietSinceNs_ = 0;
};
