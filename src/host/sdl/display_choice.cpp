// The window systems SDL tries: Wayland only where its display can be reached at all.
#include "host/sdl/display_choice.h"

#include <SDL.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

void SkipUnreachableWayland() {
  if (SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr) return;  // the player's choice (or ours, made already)
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (wayland != nullptr && wayland[0] == '/') return;  // a socket named by its own path
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat st {};
  if (runtime != nullptr && runtime[0] == '/' && ::stat(runtime, &st) == 0 && S_ISDIR(st.st_mode)) return;
  std::string others;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const char* driver = SDL_GetVideoDriver(i);
    if (driver == nullptr || SDL_strcasecmp(driver, "wayland") == 0) continue;
    others += (others.empty() ? "" : ",") + std::string(driver);
  }
  if (!others.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, others.c_str());
}
