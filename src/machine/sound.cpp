// The PC speaker: the timer divides 1193181 Hz by an integer, so a tone sounds at that quotient.
#include "machine/sound.h"

#include "machine/clock.h"
#include "machine/host.h"

namespace {
constexpr std::uint32_t TimerHz = 1193181;
double speakerHz = 0.0;

void Tell() {
  if (Host* host = CurrentHost()) host->SetSpeaker(GameClockMs(), speakerHz);
}
}  // namespace

void Tone(std::uint16_t hz) {
  if (hz <= 18) return;  // the divisor would not fit the timer: the sound goes on unchanged
  const std::uint32_t divisor = TimerHz / hz;
  speakerHz = static_cast<double>(TimerHz) / static_cast<double>(divisor);
  Tell();
}

void Silence() {
  speakerHz = 0.0;
  Tell();
}

double SpeakerHz() { return speakerHz; }
