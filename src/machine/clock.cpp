// The game clock: moved only by Wait and by the idle poll; each move lets the host run that much
// time, delivers the keys due and ends the program in order when the window was closed.
#include "machine/clock.h"

#include "machine/host.h"
#include "machine/keyboard_line.h"
#include "machine/runtime.h"

namespace {
std::uint32_t gameClockMs = 0;

void Advance(std::uint32_t ms) {
  const std::uint32_t from = gameClockMs;
  gameClockMs += ms;
  Host* host = CurrentHost();
  if (host == nullptr) return;
  host->Advance(from, gameClockMs);
  DeliverHostEvents();
  // Closing the window ends the program from wherever it waits; main runs the exit procs.
  if (host->QuitRequested()) throw ProgramHalt{0};
}
}  // namespace

void Wait(std::uint32_t ms) {
  if (ms == 0) return;
  Advance(ms);
}

void IdlePoll() { Advance(1); }

std::uint32_t GameClockMs() { return gameClockMs; }

void ResetGameClock() { gameClockMs = 0; }
