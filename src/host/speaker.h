// The seam every native speaker of the window host shares: the game's tones with their game time and
// when that time is due on the monotonic clock, played through a sound card or a sound server of the
// speaker's own choosing. None of these calls waits on the sound system.
#pragma once
#include <cstdint>

class Speaker {
 public:
  virtual ~Speaker() = default;
  // Readies the sound; false (and one line on stderr) when there is none: the game runs silent.
  virtual bool Open() = 0;
  // Lets the sound go for good.
  virtual void Close() = 0;
  // The frequency to sound from game time ms on (0 for silence); dueNs is when ms is due on the
  // monotonic clock (the pacer's deadline), which places the first change after a silence.
  virtual void Set(std::uint32_t ms, double hz, std::int64_t dueNs) = 0;
  // The frequency to sound from now on, with no game time (the window lost the keyboard, the end).
  virtual void SetNow(double hz) = 0;
  // The loudness, 0 to 100.
  virtual void SetVolume(int percent) = 0;
};
