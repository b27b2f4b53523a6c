// The speaker through the sound card: the square wave rendered in the audio callback, in blocks of
// 384 samples at 48 kHz, so that a change of frequency is heard within 8 ms (the game's shortest
// step is 13 ms) while the audio thread wakes only 125 times a second, as the window's own events.
#pragma once
#include <SDL.h>

#include "host/square_wave.h"

class SdlSpeaker {
 public:
  // Opens the sound device; false (and one line on stderr) when there is none: the game runs silent.
  bool Open();
  void Close();
  // The frequency to sound from now on, 0 for silence.
  void Set(double hz) { wave_.Set(hz); }
  // The loudness, 0 to 100.
  void SetVolume(int percent) { wave_.SetVolume(percent); }
  ~SdlSpeaker() { Close(); }

 private:
  static void Callback(void* self, Uint8* stream, int bytes);

  SDL_AudioDeviceID device_ = 0;
  int rate_ = 48000;  // SpeakerRate, as the card was asked
  SquareWave wave_;
};
