// Watching the X display connection: Xlib calls its I/O error handler once the server is gone (killed,
// or the window's client killed with it); ours hands over to the game's end at once.
#include "host/sdl/x11_watch.h"

#include <X11/Xlib.h>

namespace {
void (*lostRoutine)() = nullptr;

extern "C" int OnConnectionLost(Display* /*display*/) {
  if (lostRoutine != nullptr) lostRoutine();
  return 0;  // not reached: the routine ends the program
}
}  // namespace

void WatchX11Connection(void (*onLost)()) {
  lostRoutine = onLost;
  XSetIOErrorHandler(&OnConnectionLost);
}
