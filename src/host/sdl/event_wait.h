// Sleeping until the window system has something for the game: a poll on the X connection with a
// deadline to the nanosecond, so a key ends the sleep the moment it arrives, and nothing else wakes it.
// Under another video driver, SDL's own wait for events stands in.
#pragma once
#include <SDL.h>

#include <cstdint>

class EventWait {
 public:
  // Finds the window's display connection; called once the window is open.
  void Open(SDL_Window* window);
  // Forgets the connection; called before the window closes.
  void Close();
  // Sleeps until input is waiting or the monotonic clock reaches deadlineNs; true when input is waiting.
  // A signal also ends the sleep (false, unless input came with it).
  bool Until(std::int64_t deadlineNs);

 private:
  void* display_ = nullptr;  // the X connection, or null: SDL's wait instead
  int fd_ = -1;
};
