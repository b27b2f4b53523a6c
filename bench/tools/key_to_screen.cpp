// Times the window from the X server's side: a key pressed through the X test extension to the first
// damage the window reports (the game's answer on the screen), the same for a bare X client of its own
// (the floor that the X server and one round trip cost, with no game in it), and the first frame of a
// program started from here.
//   key_to_screen keys WINDOW COUNT   alternately "a" and Backspace into WINDOW (the name entry)
//   key_to_screen floor COUNT          the same keys into a window of its own that paints on each press
//   key_to_screen first-frame PROGRAM [ARGS...]   exec to the first damage of a window it opens
// Prints the median, p90 and maximum in milliseconds (first-frame: one figure).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {
double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Waits up to timeoutMs for the next event of the connection; false on the time-out.
bool NextEvent(Display* display, XEvent& event, double timeoutMs) {
  const double until = NowMs() + timeoutMs;
  while (XPending(display) == 0) {
    const double left = until - NowMs();
    if (left <= 0) return false;
    pollfd fd{ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(left) + 1);
  }
  XNextEvent(display, &event);
  return true;
}

void Report(const char* what, std::vector<double> ms) {
  if (ms.empty()) {
    std::printf("%s: no samples\n", what);
    return;
  }
  std::sort(ms.begin(), ms.end());
  const auto at = [&ms](double q) {
    return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * static_cast<double>(ms.size())))];
  };
  std::printf("%-28s median %6.2f ms   p90 %6.2f ms   max %6.2f ms   (%zu presses)\n", what, at(0.5), at(0.9),
              ms.back(), ms.size());
}

// Presses count keys into window, each timed from the press to the window's first damage after it.
// The presses come at uneven gaps (10 to 40 ms after the last answer), so they fall anywhere in the
// game's own rhythms. With paint, the window is ours and is painted here on each KeyPress.
std::vector<double> TimeKeys(Display* display, Window window, int count, bool paint, int damageBase) {
  const Damage damage = XDamageCreate(display, window, XDamageReportNonEmpty);
  const KeyCode keys[2] = {XKeysymToKeycode(display, XK_a), XKeysymToKeycode(display, XK_BackSpace)};
  GC gc = paint ? XCreateGC(display, window, 0, nullptr) : nullptr;
  std::vector<double> out;
  std::srand(17);
  for (int i = 0; i < count; ++i) {
    usleep(static_cast<useconds_t>(10000 + std::rand() % 30000));
    XDamageSubtract(display, damage, None, None);
    XSync(display, False);
    XEvent event;
    while (XPending(display) != 0) XNextEvent(display, &event);  // damage before the press is not the answer
    const double pressed = NowMs();
    XTestFakeKeyEvent(display, keys[i % 2], True, CurrentTime);
    XFlush(display);
    double answered = -1;
    while (answered < 0 && NextEvent(display, event, 1000)) {
      if (paint && event.type == KeyPress) {
        XSetForeground(display, gc, (i % 2) != 0 ? 0xFFFFFFu : 0x0000FFu);
        XFillRectangle(display, window, gc, 10, 10, 16, 16);
        XFlush(display);
      } else if (event.type == damageBase + XDamageNotify) {
        answered = NowMs();
      }
    }
    XTestFakeKeyEvent(display, keys[i % 2], False, CurrentTime);
    XFlush(display);
    if (answered >= 0) out.push_back(answered - pressed);
  }
  XDamageDestroy(display, damage);
  if (gc != nullptr) XFreeGC(display, gc);
  return out;
}

int FirstFrame(Display* display, char** argv, int damageBase) {
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  const double started = NowMs();
  const pid_t child = fork();
  if (child == 0) {
    execvp(argv[0], argv);
    _exit(127);
  }
  XEvent event;
  while (NextEvent(display, event, 10000)) {
    if (event.type == CreateNotify) {
      XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
    } else if (event.type == damageBase + XDamageNotify) {
      std::printf("first frame %.1f ms after exec\npid %d\n", NowMs() - started, static_cast<int>(child));
      return 0;
    }
  }
  std::printf("no frame within 10 s\n");
  return 1;
}
}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "key_to_screen: no X display\n");
    return 2;
  }
  int damageBase = 0, damageError = 0, major = 0, minor = 0, xtestEvent = 0, xtestError = 0;
  if (!XDamageQueryExtension(display, &damageBase, &damageError) ||
      !XTestQueryExtension(display, &xtestEvent, &xtestError, &major, &minor)) {
    std::fprintf(stderr, "key_to_screen: the X server lacks DAMAGE or XTEST\n");
    return 2;
  }
  if (mode == "keys" && argc == 4) {
    const Window window = static_cast<Window>(std::strtoul(argv[2], nullptr, 0));
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    Report("game (X press to damage)", TimeKeys(display, window, std::atoi(argv[3]), false, damageBase));
    return 0;
  }
  if (mode == "floor" && argc == 3) {
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 640, 480, 0, 0, 0);
    XSelectInput(display, window, KeyPressMask | ExposureMask);
    XMapWindow(display, window);
    XSync(display, False);
    usleep(200000);
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    Report("floor (bare X client)", TimeKeys(display, window, std::atoi(argv[2]), true, damageBase));
    return 0;
  }
  if (mode == "first-frame" && argc >= 3) return FirstFrame(display, argv + 2, damageBase);
  std::fprintf(stderr, "usage: key_to_screen keys WINDOW COUNT | floor COUNT | first-frame PROGRAM [ARGS...]\n");
  return 2;
}
