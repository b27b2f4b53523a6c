// The window host's sleep: until an X event arrives or the deadline passes, whichever comes first.
#include "host/sdl/event_wait.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <cerrno>
#include <ctime>

#include "host/sdl/real_clock.h"

void EventWait::Open(SDL_Window* window) {
  Close();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  display_ = info.info.x11.display;
  fd_ = ConnectionNumber(static_cast<Display*>(display_));
}

void EventWait::Close() {
  display_ = nullptr;
  fd_ = -1;
}

bool EventWait::Until(std::int64_t deadlineNs) {
  // Events SDL or Xlib already read (while waiting for a reply, say) are waiting without a byte on the socket.
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_TRUE) return true;
  const std::int64_t left = deadlineNs - MonotonicNs();
  if (left <= 0) return false;
  timespec timeout{};
  timeout.tv_sec = static_cast<time_t>(left / 1'000'000'000);
  timeout.tv_nsec = static_cast<long>(left % 1'000'000'000);
  if (display_ == nullptr) {
    // SDL's wait counts whole milliseconds: the last fraction is slept plainly, as is all of it with no
    // window open (SDL would look for events every millisecond).
    if (left >= 1'000'000 && SDL_WasInit(SDL_INIT_VIDEO) != 0)
      return SDL_WaitEventTimeout(nullptr, static_cast<int>(left / 1'000'000)) == 1;
    nanosleep(&timeout, nullptr);
    return false;
  }
  auto* display = static_cast<Display*>(display_);
  if (XEventsQueued(display, QueuedAlready) > 0) return true;
  XFlush(display);  // what the game drew is on its way before the sleep
  pollfd connection{fd_, POLLIN, 0};
  return ppoll(&connection, 1, &timeout, nullptr) > 0;
}
