// Whether the window's OpenGL could only be drawn on the processor (X11's side: the render nodes, DRI).
#include "host/sdl/software_gl.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <glob.h>

#include <cstdlib>
#include <cstring>

// True when any OpenGL this window could get is drawn on the processor: no GPU render node on the
// machine, software asked for, or an X server that offers no direct rendering (a virtual one). Then
// no renderer is even tried: a GL context would only start Mesa's rasteriser threads (and tens of
// megabytes) to do what the window surface does for less.
bool OnlySoftwareGl(SDL_Window* window) {
  if (const char* soft = std::getenv("LIBGL_ALWAYS_SOFTWARE");
      soft != nullptr && soft[0] != '\0' && std::strcmp(soft, "0") != 0)
    return true;
  glob_t nodes{};
  const bool renderNode = glob("/dev/dri/renderD*", 0, nullptr, &nodes) == 0 && nodes.gl_pathc > 0;
  globfree(&nodes);
  if (!renderNode) return true;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return false;
  int opcode = 0, event = 0, error = 0;
  Display* display = info.info.x11.display;
  return XQueryExtension(display, "DRI3", &opcode, &event, &error) == False &&
         XQueryExtension(display, "DRI2", &opcode, &event, &error) == False;
}
