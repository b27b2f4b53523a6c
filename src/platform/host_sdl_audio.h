// The speaker through the sound card: a square wave made in the audio callback, its frequency
// changed from the game at once (a buffer of 128 samples, under 3 ms), with soft edges so that a
// tone starting or stopping does not click.
#pragma once
#include <SDL.h>

#include <atomic>

class SdlSpeaker {
 public:
  // Opens the sound device; false (and one line on stderr) when there is none: the game runs silent.
  bool Open();
  void Close();
  // The frequency to sound from now on, 0 for silence.
  void Set(double hz) { targetHz_.store(hz, std::memory_order_relaxed); }
  ~SdlSpeaker() { Close(); }

 private:
  static void Callback(void* self, Uint8* stream, int bytes);
  void Fill(float* out, int count);

  SDL_AudioDeviceID device_ = 0;
  int rate_ = 48000;
  std::atomic<double> targetHz_{0.0};
  // Callback state only.
  double hz_ = 0.0;
  double phase_ = 0.0;  // in cycles, 0 .. 1
  float level_ = 0.0f;  // the envelope, ramped toward 1 while a tone sounds and toward 0 after
};
