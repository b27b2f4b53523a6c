// The window host's X11 parts where the window system is not X11 (the Windows build): no display
// connection to watch or to sleep on, a window manager always there, and OpenGL left to SDL's choice.
#include <SDL.h>

#include <cstdint>

#include "host/sdl/event_wait.h"
#include "host/sdl/real_clock.h"
#include "host/sdl/software_gl.h"
#include "host/sdl/x11_fullscreen.h"
#include "host/sdl/x11_watch.h"

void WatchX11Connection(void (*)(const char*), void (*)()) {}

void PlaceWithoutWindowManager(SDL_Window*, bool, int, int) {}

bool OnlySoftwareGl(SDL_Window*) { return false; }

void EventWait::Open(SDL_Window*) { Close(); }

void EventWait::Close() {
  display_ = nullptr;
  fd_ = -1;
}

bool EventWait::Until(std::int64_t deadlineNs) {
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) return true;
  const std::int64_t left = deadlineNs - MonotonicNs();
  if (left <= 0) return false;
  // SDL's wait counts whole milliseconds: the last fraction is slept plainly.
  if (left >= 1'000'000 && SDL_WasInit(SDL_INIT_VIDEO) != 0)
    return SDL_WaitEventTimeout(nullptr, static_cast<int>(left / 1'000'000)) == 1;
  SDL_Delay(left >= 1'000'000 ? static_cast<Uint32>(left / 1'000'000) : 0);
  return false;
}
