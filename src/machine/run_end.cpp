// The quit signals and the end of a run without the display.
#include "machine/run_end.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "machine/platform.h"

namespace {
volatile std::sig_atomic_t quitSignalled = 0;
void (*lostDisplayEnd)(const char* why) = nullptr;
void (*quitSignalHook)() = nullptr;
std::atomic<bool> endClaimed{false};

extern "C" void OnQuitSignal(int) {
  quitSignalled = 1;
  if (quitSignalHook != nullptr) quitSignalHook();
}
}  // namespace

void SetLostDisplayEnd(void (*end)(const char* why)) { lostDisplayEnd = end; }

bool ClaimTheEnd() { return !endClaimed.exchange(true); }

void ReleaseTheEnd() { endClaimed = false; }

void EndWithoutTheDisplay(bool claimed, const char* why) {
  // Unclaimed, the run was already ending when the display went (a second loss met on the way out): it ends there.
  if (claimed && lostDisplayEnd != nullptr) lostDisplayEnd(why);
  std::fflush(nullptr);
  // No exit handlers and no destructors: they would call the window system on the dead connection.
  std::_Exit(1);
}

void EndForLostDisplay(const char* why) { EndWithoutTheDisplay(ClaimTheEnd(), why); }

void SetQuitSignalHook(void (*hook)()) { quitSignalHook = hook; }

void InstallQuitSignals() {
  platform::OnQuitSignals(OnQuitSignal);  // Ctrl+C, a request to end, the terminal closed
}

bool QuitSignalled() { return quitSignalled != 0; }
