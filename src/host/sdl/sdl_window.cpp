// The game's window: its size, fullscreen, icon, and the frame shown in it.
#include "host/sdl/sdl_window.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "host/port_menu.h"
#include "host/sdl/display_choice.h"
#include "host/sdl/frame_painter.h"
#include "host/sdl/real_clock.h"
#include "host/sdl/settings_file.h"
#include "host/sdl/x11_fullscreen.h"
#include "machine/graph.h"

namespace {
constexpr std::int64_t FullscreenSettleNs = 1'000'000'000;  // a window's own resizes around fullscreen
constexpr int MinimumW = 320, MinimumH = 240;               // the smallest window the picture is drawn in
constexpr const char* WindowTitle = "RimBlaze (F1: help)";  // the title names the help key

int iconSize = 0;  // the window's icon, handed over by the entry (SetSdlWindowIcon)
const std::uint32_t* iconArgb = nullptr;

// Shows the icon on the window, when the entry gave one.
void ShowIcon(SDL_Window* window) {
  if (iconArgb == nullptr) return;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(iconArgb), iconSize, iconSize,
                                                            32, iconSize * 4, SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) return;
  SDL_SetWindowIcon(window, surface);
  SDL_FreeSurface(surface);
}
}  // namespace

void SdlWindow::SetIcon(int size, const std::uint32_t* argb) {
  iconSize = size;
  iconArgb = argb;
}

bool SdlWindow::StartVideo() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // SIGINT and SIGTERM are the game's own
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  // Pads and their plugging in are read on their own rhythm (ReadPads), not at every look for events.
  SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
  SkipUnreachableWayland();
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "rimblaze: cannot open a window: %s\n", SDL_GetError());
    return false;
  }
  if (OnlyAnInvisibleDisplay()) {
    std::fprintf(stderr, "rimblaze: cannot open a window: no display (only SDL's %s driver)\n",
                 SDL_GetCurrentVideoDriver());
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  return true;
}

bool SdlWindow::Open(int height) {
  int w = look_.windowW, h = look_.windowH;
  if (w > 0 && h > 0 && (w < MinimumW || h < MinimumH)) {
    std::fprintf(stderr, "rimblaze: window size %dx%d is below the smallest, %dx%d; the window is sized by its scale\n",
                 w, h, MinimumW, MinimumH);
    w = h = 0;
  }
  if (w > 0 && h > 0 && !FitsTheDesktop(w, h)) {
    // A size from the settings larger than the desktop is dropped like a scale too large: by the scale.
    std::fprintf(stderr, "rimblaze: window size %dx%d does not fit the desktop; the window is sized by its scale\n", w,
                 h);
    w = h = 0;
  }
  if (w <= 0 || h <= 0) {
    const int scale = WindowScale(look_.aspect ? PageRows : height);
    WindowSizeFor(scale, height, look_.aspect, w, h);
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (look_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  window_ = SDL_CreateWindow(WindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (window_ != nullptr) ShowIcon(window_);
  if (window_ == nullptr ||
      !presenter_.Open(window_, ShapeFor(look_.aspect, look_.fill, look_.fullscreen, look_.sharp))) {
    std::fprintf(stderr, "rimblaze: cannot open a window: %s\n", SDL_GetError());
    if (window_ != nullptr) {
      Remember();
      Close();
    } else {
      SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    return false;
  }
  // After the renderer: making it may make the window anew under X11, without the smallest size.
  SDL_SetWindowMinimumSize(window_, MinimumW, MinimumH);
  openedW_ = windowW_ = w;
  openedH_ = windowH_ = h;
  fullscreen_ = look_.fullscreen;
  if (fullscreen_) {
    fullscreenChangedNs_ = MonotonicNs();
    PlaceWithoutWindowManager(window_, true, w, h);
  }
  dirty_ = true;
  return true;
}

void SdlWindow::Remember() {
  std::vector<std::pair<std::string, std::string>> values;
  if (fullscreenToggled_) values.emplace_back("fullscreen", fullscreen_ ? "1" : "0");
  if (windowW_ != openedW_ || windowH_ != openedH_)
    values.emplace_back("window_size", std::to_string(windowW_) + "x" + std::to_string(windowH_));
  if (values.empty() || settingsPath_.empty()) return;
  SaveSettingsFileOrSay(settingsPath_, values);
  fullscreenToggled_ = false;
  openedW_ = windowW_;
  openedH_ = windowH_;
}

void SdlWindow::Close() {
  presenter_.Close();
  SDL_DestroyWindow(window_);
  window_ = nullptr;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::Changed() {
  // Nothing drawn since the last look and the window asks for nothing: nothing to compare.
  if (!dirty_ && PageChangeCount() == lookedAtChange_) return false;
  lookedAtChange_ = PageChangeCount();
  return true;
}

void SdlWindow::Show(const std::uint8_t* frame, int height) {
  presenter_.Show(frame, height, ShownColours(), dirty_);
  dirty_ = false;
}

void SdlWindow::SizeChanged(int w, int h) {
  // The size a player gave the window: not the desktop's while fullscreen, nor the sizes the window
  // passes through on its way in or out of fullscreen.
  if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0 && !fullscreen_ &&
      MonotonicNs() - fullscreenChangedNs_ > FullscreenSettleNs && w >= MinimumW && h >= MinimumH) {
    windowW_ = w;
    windowH_ = h;
  }
}

void SdlWindow::ToggleFullscreen() {
  fullscreen_ = !fullscreen_;
  fullscreenToggled_ = true;
  fullscreenChangedNs_ = MonotonicNs();
  SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  PlaceWithoutWindowManager(window_, fullscreen_, windowW_, windowH_);
  presenter_.SetShape(ShapeFor(look_.aspect, look_.fill, fullscreen_, look_.sharp));
  dirty_ = true;
}

void SdlWindow::SetFullscreen(bool on) {
  if (on != fullscreen_) ToggleFullscreen();
  fullscreenToggled_ = false;  // saved by the menu, there and then
}

std::optional<std::string> SdlWindow::ScaleTo(int scale, int height) {
  look_.scale = scale;
  if (fullscreen_ || window_ == nullptr) return std::nullopt;
  int w = 0, h = 0;
  WindowSizeFor(scale, height, look_.aspect, w, h);
  SDL_SetWindowSize(window_, w, h);
  windowW_ = w;
  windowH_ = h;
  return std::to_string(w) + "x" + std::to_string(h);
}

void SdlWindow::SetShape(bool aspect, bool sharp) {
  look_.sharp = sharp;
  look_.aspect = aspect;
  presenter_.SetShape(ShapeFor(look_.aspect, look_.fill, fullscreen_, look_.sharp));
}

void SdlWindow::Describe(PortSettings& s, int height) const {
  s.largestScale = FittingScale(look_.aspect ? PageRows : height);
  int w = 0, h = 0;
  WindowSizeFor(1, height, look_.aspect, w, h);
  s.scale = std::clamp(windowW_ / std::max(1, w), 1, s.largestScale);
  s.fullscreen = fullscreen_;
  s.sharp = look_.sharp;
  s.aspect = look_.aspect;
}

// The largest whole multiple of the shown screen (height rows) that fits the desktop's free area.
int SdlWindow::FittingScale(int height) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  const int byWidth = usable.w / ScreenWidth;
  const int byHeight = (usable.h - 48) / height;  // room for the title bar
  return std::max(1, std::min(byWidth, byHeight));
}

// True when a window of w x h fits the desktop's free area (or the desktop cannot be asked).
bool SdlWindow::FitsTheDesktop(int w, int h) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return true;
  return w <= usable.w && h <= usable.h;
}

// The scale asked for, or the largest that fits; one that would not fit the desktop is brought down to
// the largest that does (a 16 times window is far beyond any desktop and would take gigabytes).
int SdlWindow::WindowScale(int height) const {
  const int fitting = FittingScale(height);
  if (look_.scale <= 0) return fitting;
  if (look_.scale <= fitting) return look_.scale;
  std::fprintf(stderr, "rimblaze: scale %d does not fit the desktop; the window is at scale %d\n", look_.scale,
               fitting);
  return fitting;
}

// SDL falls back to its offscreen or dummy driver when there is no display: a window nobody sees, waiting
// for keys nobody can press. That counts as no display, unless the player named the driver.
bool SdlWindow::OnlyAnInvisibleDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return true;
  if (SDL_strcasecmp(driver, "offscreen") != 0 && SDL_strcasecmp(driver, "dummy") != 0) return false;
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  if (asked == nullptr) return true;
  // The variable may list several drivers, separated by commas.
  const std::string list = asked;
  std::size_t from = 0;
  while (from <= list.size()) {
    const std::size_t comma = std::min(list.find(',', from), list.size());
    if (SDL_strcasecmp(list.substr(from, comma - from).c_str(), driver) == 0) return false;
    from = comma + 1;
  }
  return true;
}
