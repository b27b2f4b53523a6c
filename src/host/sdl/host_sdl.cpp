// The window host: the visible page in a scaled window, live keys as set 1 codes (with a script's
// keys beside them), the square-wave speaker, real sleeping against the game clock, and the record.
#include "host/sdl/host_sdl.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "host/output_file.h"
#include "host/png_capture.h"
#include "host/sdl/host_sdl_audio.h"
#include "host/sdl/host_sdl_keys.h"
#include "host/sdl/real_clock.h"
#include "host/sdl/window_presenter.h"
#include "host/sdl/x11_watch.h"
#include "host/wav_writer.h"
#include "machine/console.h"
#include "machine/graph.h"
#include "script/headless_script.h"
#include "script/key_feed.h"

namespace {
constexpr std::int64_t FrameNs = 16'666'667;   // presents follow the display's usual 60 Hz
constexpr std::int64_t PumpGapNs = 7'900'000;  // events are fetched at least every 8 ms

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

class SdlHost final : public Host {
 public:
  explicit SdlHost(const SdlOptions& options)
      : options_(options), feed_(ParseScript(options.scriptText, options.scriptName), !options.scriptName.empty()) {
    if (!options.recordPath.empty()) {
      if (!record_.Open(options.recordPath, "record")) throw OutputError(record_.OpenError());
      record_.Write("# a recorded session: replay with --headless --seed " + std::to_string(options.recordSeed) +
                    " --script FILE\n");
    }
    if (!options.wavPath.empty() && !wav_.Open(options.wavPath)) throw OutputError(wav_.OpenError());
  }

  ~SdlHost() override {
    if (liveHost == this) liveHost = nullptr;
    CloseDisplay();
    speaker_.Close();
    SDL_Quit();  // also lets go of the session bus the window system opened
    record_.Close();
  }

  bool OpenDisplay(int height) override {
    CloseDisplay();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");  // SIGINT and SIGTERM are the game's own
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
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
    liveHost = this;
    WatchX11Connection(SDL_GetCurrentVideoDriver(), &DisplayLost);
    const int scale = WindowScale(options_.aspect ? PageRows : height);
    int w = 0, h = 0;
    WindowSizeFor(scale, height, options_.aspect, w, h);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow("RimBlaze", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (window_ != nullptr) ShowIcon(window_);
    if (window_ == nullptr || !presenter_.Open(window_, FrameShape{options_.aspect, options_.fill})) {
      std::fprintf(stderr, "rimblaze: cannot open a window: %s\n", SDL_GetError());
      if (window_ != nullptr) {
        CloseDisplay();
      } else {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
      }
      return false;
    }
    SDL_StartTextInput();
    ConsoleSetNumLock((SDL_GetModState() & KMOD_NUM) != 0);
    if (!speakerTried_) {
      speakerTried_ = true;
      speaker_.Open();
    }
    dirty_ = true;
    return true;
  }

  void CloseDisplay() override {
    if (window_ == nullptr || displayLost_) return;
    SDL_StopTextInput();
    presenter_.Close();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void Present() override { Show(); }

  void Advance(std::uint32_t nowMs, std::uint32_t untilMs) override {
    // Only the game draws, and it does not run while it waits: once the page was looked at in
    // this wait, it needs another look only when the window asks for one.
    // A closed window or a quit signal cuts the wait short: the game then ends from inside it.
    bool looked = false;
    pacer_.Advance(nowMs, untilMs, [this, &looked] {
      Pump();
      if (quitPending_ || QuitSignalled()) return false;
      if ((!looked || dirty_) && MonotonicNs() - lastShownNs_ >= FrameNs) {
        Show();
        looked = true;
      }
      return true;
    });
  }

  void TakeEvents(std::uint32_t nowMs, std::vector<HostEvent>& out) override {
    for (ScriptEvent& event : live_) {
      event.ms = nowMs;
      Record(event);
      feed_.AddLive(event);
    }
    live_.clear();
    feed_.Take(
        nowMs, out,
        [](const std::string& file) {
          if (!WriteVisiblePng(file)) std::fprintf(stderr, "cannot write %s\n", file.c_str());
        },
        [this] { quitPending_ = true; });
    if (feed_.ScriptDone()) quitPending_ = true;  // a script that runs out closes the window
    if (QuitSignalled()) quitPending_ = true;
    if (quitPending_ && !quit_) {
      quit_ = true;
      record_.Write(std::to_string(nowMs) + " quit\n");
    }
  }

  void SetSpeaker(std::uint32_t nowMs, double hz) override {
    speaker_.Set(hz);
    wav_.Change(nowMs, hz);
  }

  bool QuitRequested() override { return quit_; }

  void Finish(std::uint32_t nowMs) override {
    if (finished_) return;
    finished_ = true;
    speaker_.Set(0.0);
    // A game that ended by itself ("n" at the prompt) did so before its next clock step: the
    // record closes just after, so that its replay also runs to the end instead of stopping at
    // the last key.
    if (!quit_) record_.Write(std::to_string(nowMs + 1) + " quit\n");
    record_.Close();
    wav_.Close(nowMs);
  }

 private:
  // The X connection is gone: nothing may touch SDL's video again (it would wait on the dead connection for
  // good), so the window is forgotten rather than closed, and the program ends at once.
  [[noreturn]] static void DisplayLost() {
    if (liveHost != nullptr) liveHost->displayLost_ = true;
    EndForLostDisplay();
  }

  // The largest whole multiple of the shown screen (height rows) that fits the desktop's free area.
  static int FittingScale(int height) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    const int byWidth = usable.w / ScreenWidth;
    const int byHeight = (usable.h - 48) / height;  // room for the title bar
    return std::max(1, std::min(byWidth, byHeight));
  }

  // The scale asked for, or the largest that fits; one that would not fit the desktop is brought down to
  // the largest that does (a 16 times window is far beyond any desktop and would take gigabytes).
  int WindowScale(int height) const {
    const int fitting = FittingScale(height);
    if (options_.scale <= 0) return fitting;
    if (options_.scale <= fitting) return options_.scale;
    std::fprintf(stderr, "rimblaze: --scale %d does not fit the desktop; the window is at scale %d\n", options_.scale,
                 fitting);
    return fitting;
  }

  // SDL falls back to its offscreen or dummy driver when there is no display: a window nobody sees, waiting
  // for keys nobody can press. That counts as no display, unless the player named the driver.
  static bool OnlyAnInvisibleDisplay() {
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

  void Record(const ScriptEvent& event) {
    if (!record_.IsOpen()) return;
    if (event.kind != ScriptEvent::Kind::Press && event.kind != ScriptEvent::Kind::Release) return;
    const std::string name = ScriptKeyName(event.code, event.extended);
    if (name.empty()) return;
    record_.Write(std::to_string(event.ms) + (event.kind == ScriptEvent::Kind::Press ? " press " : " release ") + name +
                  "\n");
  }

  void AddKey(ScriptEvent::Kind kind, Set1Key key) {
    ScriptEvent event;
    event.kind = kind;
    event.code = key.code;
    event.extended = key.extended;
    event.typesUsChar = false;  // the layout's own character follows as text input
    live_.push_back(event);
  }

  void Pump() {
    // The idle poll moves the clock a millisecond at a time; asking the window system every 8 ms
    // keeps keys prompt (half a frame) and the waiting cheap.
    const std::int64_t now = MonotonicNs();
    if (now - lastPumpNs_ < PumpGapNs) return;
    lastPumpNs_ = now;
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
      switch (e.type) {
        case SDL_QUIT: quitPending_ = true; break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
          if (e.window.event == SDL_WINDOWEVENT_CLOSE) quitPending_ = true;
          dirty_ = true;  // exposed, resized, shown: draw again
          break;
        case SDL_KEYDOWN: KeyDown(e.key); break;
        case SDL_KEYUP: KeyUp(e.key); break;
        case SDL_TEXTINPUT: Text(e.text.text); break;
        default: break;
      }
    }
  }

  void KeyDown(const SDL_KeyboardEvent& key) {
    const SDL_Scancode sc = key.keysym.scancode;
    lastDownRepeated_ = key.repeat != 0;
    // Alt+Enter belongs to the window: it toggles fullscreen and never reaches the game.
    if ((sc == SDL_SCANCODE_RETURN || sc == SDL_SCANCODE_KP_ENTER) && (key.keysym.mod & KMOD_ALT) != 0) {
      lastDownRepeated_ = true;
      if (key.repeat == 0) {
        swallowed_[static_cast<std::size_t>(sc)] = true;
        const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        dirty_ = true;
      }
      return;
    }
    if (key.repeat != 0) return;  // the keyboard's repeat is made on the game clock instead
    const Set1Key code = Set1KeyOf(sc);
    if (code.code == 0) return;
    held_[static_cast<std::size_t>(sc)] = true;
    AddKey(ScriptEvent::Kind::Press, code);
  }

  void KeyUp(const SDL_KeyboardEvent& key) {
    const auto sc = static_cast<std::size_t>(key.keysym.scancode);
    if (sc >= held_.size()) return;
    if (swallowed_[sc]) {
      swallowed_[sc] = false;
      return;
    }
    if (!held_[sc]) return;
    held_[sc] = false;
    AddKey(ScriptEvent::Kind::Release, Set1KeyOf(key.keysym.scancode));
  }

  // Keys held when the window loses the keyboard would never see their release: let them go now.
  void ReleaseAll() {
    for (std::size_t sc = 0; sc < held_.size(); ++sc) {
      if (!held_[sc]) continue;
      held_[sc] = false;
      AddKey(ScriptEvent::Kind::Release, Set1KeyOf(static_cast<SDL_Scancode>(sc)));
    }
    swallowed_.fill(false);
  }

  // Typed text in UTF-8; characters up to U+00FF are the game's 8-bit characters.
  void Text(const char* text) {
    if (lastDownRepeated_) return;  // the repeat types again through the game clock's repeat
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    while (*p != 0) {
      unsigned cp = *p;
      int extra = cp < 0x80 ? 0 : cp < 0xE0 ? 1 : cp < 0xF0 ? 2 : 3;
      if (extra > 0) cp &= 0x3Fu >> extra;
      ++p;
      for (; extra > 0 && (*p & 0xC0u) == 0x80u; --extra, ++p) cp = (cp << 6) | (*p & 0x3Fu);
      if (cp == 0 || cp > 0xFF) continue;
      ScriptEvent event;
      event.kind = ScriptEvent::Kind::Char;
      event.ch = static_cast<std::uint8_t>(cp);
      live_.push_back(event);
    }
  }

  // Shows the visible page where it changed, or all of it when the window needs it (dirty_).
  void Show() {
    lastShownNs_ = MonotonicNs();
    if (window_ == nullptr) return;
    // Nothing drawn since the last look and the window asks for nothing: nothing to compare.
    if (!dirty_ && PageChangeCount() == lookedAtChange_) return;
    lookedAtChange_ = PageChangeCount();
    std::array<std::uint32_t, 16> colours{};
    for (int i = 0; i < 16; ++i) colours[static_cast<std::size_t>(i)] = 0xFF000000u | PaletteRgb(i);
    colours[0] = 0xFF000000u | PaletteRgb(BkColor());
    presenter_.Show(PagePixels(VisualPage()), ScreenHeight(), colours, dirty_);
    dirty_ = false;
  }

  SdlOptions options_;
  KeyFeed feed_;
  std::vector<ScriptEvent> live_;
  OutputFile record_;
  WavWriter wav_;
  RealPacer pacer_;
  SdlSpeaker speaker_;
  bool speakerTried_ = false;
  SDL_Window* window_ = nullptr;
  WindowPresenter presenter_;
  bool dirty_ = true;
  std::uint32_t lookedAtChange_ = 0;
  std::int64_t lastShownNs_ = 0;
  std::int64_t lastPumpNs_ = 0;
  std::array<bool, SDL_NUM_SCANCODES> held_{};
  std::array<bool, SDL_NUM_SCANCODES> swallowed_{};
  bool lastDownRepeated_ = false;
  bool quitPending_ = false;
  bool quit_ = false;
  bool finished_ = false;
  bool displayLost_ = false;
  static inline SdlHost* liveHost = nullptr;  // the host whose window the X watch guards
};
}  // namespace

void SetSdlWindowIcon(int size, const std::uint32_t* argb) {
  iconSize = size;
  iconArgb = argb;
}

std::unique_ptr<Host> MakeSdlHost(const SdlOptions& options) { return std::make_unique<SdlHost>(options); }
