// Watching the X display connection: Xlib calls its I/O error handler once the server is gone (killed,
// or the window's client killed with it) and its error handler when the server refuses a request (the
// window destroyed under the game); ours hand over to the game's end at once. A thread of its own waits
// for the quit signals, for the server that stopped answering.
#include "host/sdl/x11_watch.h"

#include <X11/Xlib.h>
#include <semaphore.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <system_error>
#include <thread>

#include "machine/run_end.h"

namespace {
constexpr int StalledSeconds = 3;  // a window that has not ended this long after a quit signal is stuck

void (*lostRoutine)(const char*) = nullptr;
void (*stalledRoutine)() = nullptr;
sem_t quitSignals;

extern "C" int OnConnectionLost(Display* /*display*/) {
  if (lostRoutine != nullptr) lostRoutine("the connection to the display was lost");
  return 0;  // not reached: the routine ends the program
}

extern "C" int OnRequestRefused(Display* /*display*/, XErrorEvent* error) {
  char why[96];
  std::snprintf(why, sizeof why, "the display refused a request of the window (X error %d, request %d)",
                static_cast<int>(error->error_code), static_cast<int>(error->request_code));
  if (lostRoutine != nullptr) lostRoutine(why);
  return 0;  // not reached
}

// From the signal handler: sem_post is one of the few calls a handler may make.
void OnQuitSignalSeen() { sem_post(&quitSignals); }

// Waits for a quit signal, then for a second one or the time limit; where the game has not ended by then
// (it waits inside Xlib on a server that does not answer), the routine ends it.
void WatchQuitSignals() {
  for (;;) {
    while (sem_wait(&quitSignals) != 0) {
    }
    timespec deadline{};
    clock_gettime(CLOCK_REALTIME, &deadline);
    deadline.tv_sec += StalledSeconds;
    while (sem_timedwait(&quitSignals, &deadline) != 0 && errno == EINTR) {
    }
    if (stalledRoutine != nullptr) stalledRoutine();
  }
}
}  // namespace

void WatchX11Connection(void (*onLost)(const char* why), void (*onStalled)()) {
  lostRoutine = onLost;
  stalledRoutine = onStalled;
  XSetIOErrorHandler(&OnConnectionLost);
  XSetErrorHandler(&OnRequestRefused);
  static const bool watching = [] {
    if (sem_init(&quitSignals, 0, 0) != 0) return false;
    try {
      std::thread(WatchQuitSignals).detach();
    } catch (const std::system_error&) {
      return false;  // no thread to spare: the quit signals work as they did, without the watch
    }
    SetQuitSignalHook(&OnQuitSignalSeen);
    return true;
  }();
  (void)watching;
}
