// Fullscreen by hand on an X server without a window manager.
#include "host/sdl/x11_fullscreen.h"

#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {
// True when no window manager says it runs (the root window's _NET_SUPPORTING_WM_CHECK, which every
// current one sets).
bool NoWindowManager(Display* display) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  // True asks only for an existing atom: None means no client has ever named the property on this
  // server, so nothing can have set it.
  if (check == None) return true;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int got = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type, &format,
                                     &count, &after, &data);
  // A missing property still returns Success, with type None and no items, so the type and count
  // have to be tested too.
  const bool none = got != Success || type != XA_WINDOW || count == 0;
  if (data != nullptr) XFree(data);
  return none;
}
}  // namespace

void PlaceWithoutWindowManager(SDL_Window* window, bool fullscreen, int windowW, int windowH) {
  SDL_SysWMinfo info;
  // SDL needs the version filled in before the call, to know the struct's layout.
  SDL_VERSION(&info.version);
  // The x11 member of the union is valid only under this subsystem.
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  if (!NoWindowManager(display)) return;
  SDL_Rect bounds{};
  if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) != 0) return;
  if (fullscreen) {
    XMoveResizeWindow(display, info.info.x11.window, bounds.x, bounds.y, static_cast<unsigned>(bounds.w),
                      static_cast<unsigned>(bounds.h));
  } else {
    // Centred on the window's own display, whose origin may not be 0,0: 1280x960 on a 1920x1080
    // display at the origin lands at 320,60.
    XMoveResizeWindow(display, info.info.x11.window, bounds.x + (bounds.w - windowW) / 2,
                      bounds.y + (bounds.h - windowH) / 2, static_cast<unsigned>(windowW),
                      static_cast<unsigned>(windowH));
  }
  // Xlib buffers requests; flushing sends the move now rather than at some later call.
  XFlush(display);
}
