// The window host: the visible page in a scaled window, live keys as set 1 codes (with a script's
// keys beside them), the square-wave speaker, real sleeping against the game clock, and the record.
#include "host/sdl/host_sdl.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "host/overlay.h"
#include "host/png_capture.h"
#include "host/port_menu.h"
#include "host/sdl/display_choice.h"
#include "host/sdl/event_wait.h"
#include "host/sdl/gamepad.h"
#include "host/sdl/host_sdl_audio.h"
#include "host/sdl/host_sdl_keys.h"
#include "host/sdl/live_keys.h"
#include "host/sdl/port_keys.h"
#include "host/sdl/real_clock.h"
#include "host/sdl/settings_file.h"
#include "host/sdl/virtual_pad.h"
#include "host/sdl/window_presenter.h"
#include "host/sdl/x11_fullscreen.h"
#include "host/sdl/x11_watch.h"
#include "host/wav_writer.h"
#include "machine/files.h"
#include "machine/graph.h"
#include "machine/output_file.h"
#include "machine/printable.h"
#include "script/key_feed.h"
#include "script/recorder.h"
#include "script/script_reader.h"

namespace {
constexpr std::int64_t FullscreenSettleNs = 1'000'000'000;  // a window's own resizes around fullscreen
// While the game runs within its lead it does not sleep, and the window system is asked only this often.
constexpr std::int64_t PumpGapNs = 7'900'000;
// Pads are read this often while one is open (SDL reads them by polling), and looked for this often while
// none is: the keyboard comes through the X connection and needs neither.
constexpr std::int64_t PadEveryNs = 8'000'000;
constexpr std::int64_t PlugCheckEveryNs = 250'000'000;
// A long sleep still looks at the quit signals this often: a signal may be taken by another thread, and
// then it does not end the sleep.
constexpr std::int64_t QuitLookEveryNs = 100'000'000;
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

class SdlHost final : public Host {
 public:
  explicit SdlHost(const SdlOptions& options)
      : options_(options), feed_(ParseScript(options.scriptText, options.scriptName), !options.scriptName.empty()) {
    if (!options.recordPath.empty()) {
      if (!record_.Open(options.recordPath, "record")) throw OutputError(record_.OpenError());
      recorder_.Start(options.recordSeed, options.twoPlayers);
      // A scripted session's record holds the script's keys beside the live ones: it replays whole.
      if (!options.scriptName.empty()) recorder_.PlayScript(ParseScript(options.scriptText, options.scriptName));
    }
    wav_.SetVolume(options.volume);  // the card always plays at SpeakerRate: the file is at the same
    if (!options.wavPath.empty() && !wav_.Open(options.wavPath)) throw OutputError(wav_.OpenError());
    // The window checks' virtual gamepads (see virtual_pad.h): RIMBLAZE_VIRTUAL_PAD, and RIMBLAZE_VIRTUAL_PAD2
    // for a second one.
    for (std::size_t i = 0; i < virtualPads_.size(); ++i) {
      const char* padFile = std::getenv(i == 0 ? "RIMBLAZE_VIRTUAL_PAD" : "RIMBLAZE_VIRTUAL_PAD2");
      if (padFile == nullptr || padFile[0] == '\0') continue;
      std::string text;
      bool opened = false;
      // Bounded like a script: an endless file (/dev/zero) is read one byte past the limit and refused.
      if (ReadWholeFile(padFile, text, opened, LongestScript + 1) != 0)
        throw ScriptError("cannot read " + PrintablePath(padFile));
      if (text.size() > LongestScript)
        throw ScriptError("virtual pad " + PrintablePath(padFile) + " is longer than " +
                          std::to_string(LongestScript >> 20) + " MB");
      virtualPadText_[i] = text;
      virtualPadName_[i] = padFile;
      VirtualPad check(text, padFile);  // a bad line is reported now, before any window opens
    }
    muted_ = options.mute;
    keys_.SetBindings(options.bindings);
    help_ = HelpLines(options.bindings, options.twoPlayers ? 2 : 1, true, true);
    ApplyVolume();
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
    // Pads and their plugging in are read on their own rhythm (ReadPads), not at every look for events.
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    liveHost = this;
    WatchX11Connection(&DisplayLost, &DisplayStalled);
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
    WatchX11Connection(&DisplayLost, &DisplayStalled);
    int w = options_.windowW, h = options_.windowH;
    if (w > 0 && h > 0 && (w < MinimumW || h < MinimumH)) {
      std::fprintf(stderr,
                   "rimblaze: window size %dx%d is below the smallest, %dx%d; the window is sized by its scale\n", w, h,
                   MinimumW, MinimumH);
      w = h = 0;
    }
    if (w > 0 && h > 0 && !FitsTheDesktop(w, h)) {
      // A size from the settings larger than the desktop is dropped like a scale too large: by the scale.
      std::fprintf(stderr, "rimblaze: window size %dx%d does not fit the desktop; the window is sized by its scale\n",
                   w, h);
      w = h = 0;
    }
    if (w <= 0 || h <= 0) {
      const int scale = WindowScale(options_.aspect ? PageRows : height);
      WindowSizeFor(scale, height, options_.aspect, w, h);
    }
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options_.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(WindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (window_ != nullptr) ShowIcon(window_);
    if (window_ == nullptr ||
        !presenter_.Open(window_, ShapeFor(options_.aspect, options_.fill, options_.fullscreen, options_.sharp))) {
      std::fprintf(stderr, "rimblaze: cannot open a window: %s\n", SDL_GetError());
      if (window_ != nullptr) {
        CloseDisplay();
      } else {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
      }
      return false;
    }
    // After the renderer: making it may make the window anew under X11, without the smallest size.
    SDL_SetWindowMinimumSize(window_, MinimumW, MinimumH);
    openedW_ = windowW_ = w;
    openedH_ = windowH_ = h;
    fullscreen_ = options_.fullscreen;
    if (fullscreen_) {
      fullscreenChangedNs_ = MonotonicNs();
      PlaceWithoutWindowManager(window_, true, w, h);
    }
    SDL_StartTextInput();
    if (!numLockTold_) {
      // The console starts with Num Lock off, as the machine does; when the keyboard's is on, it
      // hears the key once, so the keypad types as the player sees it and a record replays so.
      numLockTold_ = true;
      TellNumLock((SDL_GetModState() & KMOD_NUM) != 0, 0, live_);
    }
    waiter_.Open(window_);
    pads_.Open(options_.twoPlayers);
    for (std::size_t i = 0; i < virtualPads_.size(); ++i)
      if (!virtualPadText_[i].empty()) virtualPads_[i].emplace(virtualPadText_[i], virtualPadName_[i]);
    if (!speakerTried_) {
      speakerTried_ = true;
      speaker_.Open();
    }
    dirty_ = true;
    return true;
  }

  void CloseDisplay() override {
    if (window_ == nullptr || displayLost_) return;
    RememberWindow();
    SDL_StopTextInput();
    for (auto& pad : virtualPads_) pad.reset();
    waiter_.Close();
    pads_.Close();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    presenter_.Close();
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void Present() override { Show(); }

  void Advance(std::uint32_t nowMs, std::uint32_t untilMs) override {
    for (auto& pad : virtualPads_)
      if (pad) pad->Play(nowMs);
    if (options_.pauseUnfocused) WhileAway();
    // Only the game draws, and it does not run while it waits: what it drew goes to the window once,
    // as the wait begins to sleep, and again only when the window asks for it. Within the lead the game
    // runs on and the window system is asked now and then. A closed window or a quit signal cuts the
    // wait short: the game then ends from inside it. The pause or the help holds it where it is.
    pacer_.Advance(
        nowMs, untilMs,
        [this, nowMs, untilMs](bool input) {
          // The checks' virtual pads act on the game clock as it runs, as a player's hands would.
          for (auto& pad : virtualPads_)
            if (pad)
              pad->Play(
                  static_cast<std::uint32_t>(std::clamp<std::int64_t>(pacer_.GameMsAt(MonotonicNs()), nowMs, untilMs)));
          const std::int64_t now = MonotonicNs();
          // A sleep that ended without input leaves nothing to fetch: the X connection has no byte.
          if (input || (!pacer_.Slept() && now - lastPumpNs_ >= PumpGapNs)) Pump();
          if (now >= nextPadsNs_) ReadPads();
          WhileHeld();
          if (quitPending_ || QuitSignalled()) return false;
          if (dirty_ || pacer_.Slept()) Show();
          return true;
        },
        [this](std::int64_t deadlineNs) {
          return waiter_.Until(std::min({deadlineNs, nextPadsNs_, MonotonicNs() + QuitLookEveryNs}));
        });
  }

  void TakeEvents(std::uint32_t nowMs, std::vector<HostEvent>& out) override {
    for (ScriptEvent& event : live_) {
      // Stamped with the game time it arrived at; not before the last step, which is past.
      event.ms = std::clamp(event.ms, takenMs_ + 1, nowMs);
      recorder_.Add(event);
      feed_.AddLive(event);
    }
    live_.clear();
    recorder_.Step(nowMs);
    takenMs_ = nowMs;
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
      recorder_.Quit(nowMs);
    }
  }

  void SetSpeaker(std::uint32_t nowMs, double hz) override {
    speakerHz_ = hz;
    speaker_.Set(nowMs, hz, pacer_.DeadlineNs(nowMs));
    wav_.Change(nowMs, hz);
  }

  bool QuitRequested() override { return quit_; }

  // The online game's line, and its wait's round of events and showing.
  void SayOnline(const std::string& text) {
    if (text.empty()) {
      notice_.Say("", 0);
    } else {
      notice_.Say(text, MonotonicNs() / 1'000'000);
    }
    Show();
  }
  void KeepAlive() {
    if (window_ == nullptr) return;
    Pump();
    Show();
  }

  void Finish(std::uint32_t nowMs) override {
    if (finished_) return;
    finished_ = true;
    speaker_.SetNow(0.0);
    recorder_.End(nowMs);
    record_.Close();
    wav_.Close(nowMs);
  }

 private:
  // The X connection is gone: nothing may touch SDL's video again (it would wait on the dead connection for
  // good), so the window is forgotten rather than closed, and the program ends at once.
  [[noreturn]] static void DisplayLost(const char* why) {
    if (liveHost != nullptr) liveHost->displayLost_ = true;
    EndForLostDisplay(why);
  }
  // A quit signal the game could not answer (the window waits on a display that does not answer): the same
  // end, from the watch's own thread, unless the run is already ending by itself.
  static void DisplayStalled() {
    if (!ClaimTheEnd()) return;
    if (liveHost != nullptr) liveHost->displayLost_ = true;
    EndWithoutTheDisplay(true, "the display does not answer");
  }

  // The largest whole multiple of the shown screen (height rows) that fits the desktop's free area.
  static int FittingScale(int height) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    const int byWidth = usable.w / ScreenWidth;
    const int byHeight = (usable.h - 48) / height;  // room for the title bar
    return std::max(1, std::min(byWidth, byHeight));
  }

  // True when a window of w x h fits the desktop's free area (or the desktop cannot be asked).
  static bool FitsTheDesktop(int w, int h) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return true;
    return w <= usable.w && h <= usable.h;
  }

  // The scale asked for, or the largest that fits; one that would not fit the desktop is brought down to
  // the largest that does (a 16 times window is far beyond any desktop and would take gigabytes).
  int WindowScale(int height) const {
    const int fitting = FittingScale(height);
    if (options_.scale <= 0) return fitting;
    if (options_.scale <= fitting) return options_.scale;
    std::fprintf(stderr, "rimblaze: scale %d does not fit the desktop; the window is at scale %d\n", options_.scale,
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

  // The window as the player left it, for the next start: its size once resized, and the
  // fullscreen state once Alt+Enter changed it. Nothing is written when neither happened.
  void RememberWindow() {
    std::vector<std::pair<std::string, std::string>> values;
    if (fullscreenToggled_) values.emplace_back("fullscreen", fullscreen_ ? "1" : "0");
    if (windowW_ != openedW_ || windowH_ != openedH_)
      values.emplace_back("window_size", std::to_string(windowW_) + "x" + std::to_string(windowH_));
    if (values.empty() || options_.settingsPath.empty()) return;
    SaveSettingsFileOrSay(options_.settingsPath, values);
    fullscreenToggled_ = false;
    openedW_ = windowW_;
    openedH_ = windowH_;
  }

  // The game's clock stands still while the pause or the help is up: the speaker falls silent, the
  // window shows the overlay over the picture, and the clock starts afresh when the game goes on.
  void WhileHeld() {
    if (!Holding() || window_ == nullptr) return;
    speaker_.SetNow(0.0);
    while (Holding() && !quitPending_ && !QuitSignalled() && window_ != nullptr) {
      Show();  // again when the overlay changed, or a port key's line came or went
      SDL_WaitEventTimeout(nullptr, 30);
      ReadPads();  // the pads too: their Guide, or Back and Start, goes on
      if (options_.whileHeld) options_.whileHeld(hold_.Shown() == Overlay::Paused ? 1 : 2);
    }
    if (options_.whileHeld) options_.whileHeld(0);
    dirty_ = true;  // the picture again without the overlay
    Show();
    speaker_.SetNow(speakerHz_);
    pacer_.Restart();
  }

  // A key going down that is the window's business: a port key, or any key while the game stands still
  // (it closes the help, or waits for the pause key). True when it is used up here.
  bool TakePortKey(const SDL_KeyboardEvent& key) {
    if (menu_.IsOpen()) {
      if (key.repeat == 0) MenuKeyDown(key);
      return true;
    }
    const PortKey port = PortKeyOf(key);
    if (key.repeat != 0) return port != PortKey::None || Holding();
    const bool wasHolding = Holding();
    switch (port) {
      case PortKey::Mute: ToggleMute(); return true;
      case PortKey::Menu: OpenMenu(); break;
      case PortKey::Pause: hold_.PauseKey(); break;
      case PortKey::Help: hold_.HelpKey(); break;
      case PortKey::None:
        if (!wasHolding) return false;
        if ((key.keysym.scancode == SDL_SCANCODE_RETURN || key.keysym.scancode == SDL_SCANCODE_KP_ENTER) &&
            (key.keysym.mod & KMOD_ALT) != 0) {
          ToggleFullscreen();  // the window's, paused or not
          return true;
        }
        hold_.OtherKey();
        break;
    }
    HoldBegan(wasHolding);
    return true;
  }

  // True while the game stands still: the pause, the help or the window's menu is up.
  bool Holding() const { return hold_.Holding() || menu_.IsOpen(); }

  // F4 (or a pad's left shoulder button): the window's menu over the game, showing what is set now.
  void OpenMenu() {
    PortSettings s;
    s.sound = !muted_;
    s.volume = options_.volume;
    s.largestScale = FittingScale(options_.aspect ? PageRows : ScreenHeight());
    int w = 0, h = 0;
    WindowSizeFor(1, ScreenHeight(), options_.aspect, w, h);
    s.scale = std::clamp(windowW_ / std::max(1, w), 1, s.largestScale);
    s.fullscreen = fullscreen_;
    s.sharp = options_.sharp;
    s.aspect = options_.aspect;
    menu_.Open(s, options_.bindings, options_.twoPlayers ? 2 : 1);
  }

  // A key in the menu: its move, or (while a binding waits) the key to bind.
  void MenuKeyDown(const SDL_KeyboardEvent& key) {
    const SDL_Scancode sc = key.keysym.scancode;
    MenuKey k = MenuKey::Other;
    switch (sc) {
      case SDL_SCANCODE_UP: k = MenuKey::Up; break;
      case SDL_SCANCODE_DOWN: k = MenuKey::Down; break;
      case SDL_SCANCODE_LEFT: k = MenuKey::Left; break;
      case SDL_SCANCODE_RIGHT: k = MenuKey::Right; break;
      case SDL_SCANCODE_RETURN:
      case SDL_SCANCODE_KP_ENTER: k = MenuKey::Enter; break;
      case SDL_SCANCODE_ESCAPE:
      case SDL_SCANCODE_F4: k = MenuKey::Esc; break;
      case SDL_SCANCODE_Y: k = MenuKey::Yes; break;
      case SDL_SCANCODE_N: k = MenuKey::No; break;
      default: break;
    }
    const Set1Key code = Set1KeyOf(sc);
    MenuApply(menu_.Press(k, code.code, code.extended));
  }

  // What a change in the menu does: applied to the window at once, saved at once, and said.
  void MenuApply(MenuChange change) {
    const PortSettings& s = menu_.Settings();
    std::vector<std::pair<std::string, std::string>> values = menu_.SavedValues(change);
    switch (change) {
      case MenuChange::Sound:
        muted_ = !s.sound;
        ApplyVolume();
        break;
      case MenuChange::Volume:
        options_.volume = s.volume;
        ApplyVolume();
        break;
      case MenuChange::Scale:
        options_.scale = s.scale;
        if (!fullscreen_ && window_ != nullptr) {
          int w = 0, h = 0;
          WindowSizeFor(s.scale, ScreenHeight(), options_.aspect, w, h);
          SDL_SetWindowSize(window_, w, h);
          windowW_ = w;
          windowH_ = h;
          values.emplace_back("window_size", std::to_string(w) + "x" + std::to_string(h));
        }
        break;
      case MenuChange::Fullscreen:
        if (s.fullscreen != fullscreen_) ToggleFullscreen();
        fullscreenToggled_ = false;  // saved here and now
        break;
      case MenuChange::Sharp:
      case MenuChange::Aspect:
        options_.sharp = s.sharp;
        options_.aspect = s.aspect;
        presenter_.SetShape(ShapeFor(options_.aspect, options_.fill, fullscreen_, options_.sharp));
        break;
      case MenuChange::Keys:
        options_.bindings = menu_.Bindings();
        keys_.SetBindings(options_.bindings);
        help_ = HelpLines(options_.bindings, options_.twoPlayers ? 2 : 1, true, true);
        break;
      case MenuChange::Quit: quitPending_ = true; break;
      default: break;
    }
    if (!values.empty() && !options_.settingsPath.empty()) SaveSettingsFileOrSay(options_.settingsPath, values);
    dirty_ = true;
    const std::string notice = menu_.Notice(change);
    if (!notice.empty()) Notice(notice);
  }

  // The game is made to stand still: what it holds is let go (recorded, so the replay lets go too).
  void HoldBegan(bool wasHolding) {
    if (!wasHolding && Holding()) {
      keys_.ReleaseAll(live_);
      pads_.ReleaseAll(live_);
    }
    dirty_ = true;
  }

  // The window's sound key: the speaker off or on at once, the game's own sound option untouched;
  // kept in the settings file for the next start.
  void ToggleMute() {
    muted_ = !muted_;
    ApplyVolume();
    Notice(muted_ ? "Sound off" : "Sound on");
    if (options_.settingsPath.empty()) return;
    SaveSettingsFileOrSay(options_.settingsPath, {{"mute", muted_ ? "1" : "0"}});
  }

  // The speaker's loudness: silent when muted, or away with mute_unfocused; else the volume.
  void ApplyVolume() { speaker_.SetVolume(muted_ || (!focused_ && options_.muteUnfocused) ? 0 : options_.volume); }

  // The game's clock stands still while another window has the keyboard (pause_unfocused): the
  // speaker falls silent, the window keeps being drawn, and the clock starts afresh on return.
  void WhileAway() {
    if (focused_ || window_ == nullptr) return;
    speaker_.SetNow(0.0);
    while (!focused_ && !quitPending_ && !QuitSignalled() && window_ != nullptr) {
      SDL_WaitEventTimeout(nullptr, options_.whileHeld ? 30 : 100);
      Pump();
      Show();
      if (options_.whileHeld) options_.whileHeld(3);
    }
    if (options_.whileHeld) options_.whileHeld(0);
    speaker_.SetNow(speakerHz_);
    pacer_.Restart();
  }

  // Reads the pads (and, while none is open, looks for one plugged in) and sets the time of the next look.
  void ReadPads() {
    const std::int64_t now = MonotonicNs();
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) SDL_GameControllerUpdate();
    const bool anyVirtual = virtualPads_[0].has_value() || virtualPads_[1].has_value();
    nextPadsNs_ = now + (pads_.AnyOpen() || anyVirtual ? PadEveryNs : PlugCheckEveryNs);
    Pump();
  }

  // Takes every event the window system has; keys are stamped with the game time they arrived at.
  void Pump() {
    const std::int64_t now = MonotonicNs();
    lastPumpNs_ = now;
    const std::size_t before = live_.size();
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
      switch (e.type) {
        case SDL_QUIT: quitPending_ = true; break;
        case SDL_WINDOWEVENT: WindowEvent(e.window); break;
        case SDL_KEYDOWN:
          textOfPortKey_ = TakePortKey(e.key);  // its text, if it types one, is the window's too
          if (textOfPortKey_) break;
          if (keys_.Down(e.key, live_)) ToggleFullscreen();
          break;
        case SDL_KEYUP: keys_.Up(e.key, live_); break;
        case SDL_TEXTINPUT:
          if (!textOfPortKey_ && !Holding()) keys_.Text(e.text.text, live_);
          break;
        default: PadEvent(e); break;
      }
    }
    if (!Holding()) pads_.Tick(live_);
    const auto arrived = static_cast<std::uint32_t>(std::max<std::int64_t>(0, pacer_.GameMsAt(now)));
    for (std::size_t i = before; i < live_.size(); ++i) live_[i].ms = arrived;
  }

  // A pad's event: its keys for the game, unless the game stands still; Guide (or Back and Start) pauses.
  void PadEvent(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERBUTTONDOWN && PadMenuButton(e.cbutton.button)) return;
    padsWhileHeld_.clear();
    pads_.Handle(e, Holding() ? padsWhileHeld_ : live_);
    if (!pads_.TakePauseAsked()) return;
    const bool wasHolding = Holding();
    hold_.PauseKey();
    HoldBegan(wasHolding);
  }

  // A pad's button in or for the menu: the left shoulder opens and closes it, and while it is up the
  // d-pad moves, A (or Start) chooses and B (or Back) goes back. True when the button was the menu's.
  bool PadMenuButton(std::uint8_t button) {
    if (!menu_.IsOpen()) {
      if (button != SDL_CONTROLLER_BUTTON_LEFTSHOULDER) return false;
      const bool wasHolding = Holding();
      OpenMenu();
      HoldBegan(wasHolding);
      return true;
    }
    MenuKey k = MenuKey::Other;
    switch (button) {
      case SDL_CONTROLLER_BUTTON_DPAD_UP: k = MenuKey::Up; break;
      case SDL_CONTROLLER_BUTTON_DPAD_DOWN: k = MenuKey::Down; break;
      case SDL_CONTROLLER_BUTTON_DPAD_LEFT: k = MenuKey::Left; break;
      case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: k = MenuKey::Right; break;
      case SDL_CONTROLLER_BUTTON_A:
      case SDL_CONTROLLER_BUTTON_START: k = MenuKey::Enter; break;
      case SDL_CONTROLLER_BUTTON_B:
      case SDL_CONTROLLER_BUTTON_BACK:
      case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: k = MenuKey::Esc; break;
      default: return true;
    }
    MenuApply(menu_.Press(k));
    return true;
  }

  void WindowEvent(const SDL_WindowEvent& w) {
    switch (w.event) {
      case SDL_WINDOWEVENT_FOCUS_LOST:
        focused_ = false;
        keys_.ReleaseAll(live_);
        pads_.ReleaseAll(live_);
        ApplyVolume();
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        focused_ = true;
        ApplyVolume();
        break;
      case SDL_WINDOWEVENT_CLOSE: quitPending_ = true; break;
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        // The size a player gave the window: not the desktop's while fullscreen, nor the sizes the
        // window passes through on its way in or out of fullscreen.
        if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0 && !fullscreen_ &&
            MonotonicNs() - fullscreenChangedNs_ > FullscreenSettleNs && w.data1 >= MinimumW && w.data2 >= MinimumH) {
          windowW_ = w.data1;
          windowH_ = w.data2;
        }
        break;
      default: break;
    }
    dirty_ = true;  // exposed, resized, shown: draw again
  }

  void ToggleFullscreen() {
    fullscreen_ = !fullscreen_;
    fullscreenToggled_ = true;
    fullscreenChangedNs_ = MonotonicNs();
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    PlaceWithoutWindowManager(window_, fullscreen_, windowW_, windowH_);
    presenter_.SetShape(ShapeFor(options_.aspect, options_.fill, fullscreen_, options_.sharp));
    dirty_ = true;
  }

  // A port key's line over the picture for a moment, shown at once.
  void Notice(const std::string& text) {
    notice_.Say(text, MonotonicNs() / 1'000'000);
    Show();
  }

  // Shows the visible page where it changed, or all of it when the window needs it (dirty_).
  void Show() {
    if (window_ == nullptr) return;
    // A port key's line appears or its time is up: the picture again, changed or not.
    const std::string& notice = notice_.Shown(MonotonicNs() / 1'000'000);
    if (notice != shownNotice_) {
      shownNotice_ = notice;
      dirty_ = true;
    }
    // Nothing drawn since the last look and the window asks for nothing: nothing to compare.
    if (!dirty_ && PageChangeCount() == lookedAtChange_) return;
    lookedAtChange_ = PageChangeCount();
    const std::uint8_t* page = PagePixels(VisualPage());
    if (hold_.Shown() != Overlay::None || menu_.IsOpen() || !notice.empty()) {
      // The pause, the help or a port key's line over a copy of the page: the game's own page is left
      // as it is, and so is what a record or a shot holds.
      ComposeOverlay(page, ScreenHeight(), hold_.Shown(), help_, composed_);
      menu_.Compose(composed_, ScreenHeight());
      LayNotice(composed_, ScreenHeight(), notice);
      page = composed_.data();
    }
    presenter_.Show(page, ScreenHeight(), ShownColours(), dirty_);
    dirty_ = false;
  }

  SdlOptions options_;
  KeyFeed feed_;
  std::vector<ScriptEvent> live_;
  OutputFile record_;
  Recorder recorder_{[this](const std::string& line) { record_.Write(line); }};
  WavWriter wav_;
  RealPacer pacer_;
  SdlSpeaker speaker_;
  bool speakerTried_ = false;
  double speakerHz_ = 0.0;
  SDL_Window* window_ = nullptr;
  WindowPresenter presenter_;
  LiveKeys keys_;
  Gamepads pads_;
  std::vector<ScriptEvent> padsWhileHeld_;  // what the pads send while the game stands still: dropped
  PauseAndHelp hold_;
  std::vector<HelpLine> help_;
  std::vector<std::uint8_t> composed_;  // the shown frame with the overlay laid over it
  PortNotice notice_;                   // a port key's line, shown for a moment
  PortMenu menu_;                       // the window's menu (F4)
  std::string shownNotice_;             // the line the window shows now
  bool muted_ = false;
  bool textOfPortKey_ = false;  // the last key down was the window's: the text it types is dropped
  std::array<std::string, 2> virtualPadText_, virtualPadName_;
  std::array<std::optional<VirtualPad>, 2> virtualPads_;
  bool dirty_ = true;
  std::uint32_t lookedAtChange_ = 0;
  std::int64_t lastPumpNs_ = 0;
  std::int64_t nextPadsNs_ = 0;
  std::uint32_t takenMs_ = 0;  // the game time of the last step that took events
  EventWait waiter_;
  bool focused_ = true;
  bool numLockTold_ = false;
  bool fullscreen_ = false;
  bool fullscreenToggled_ = false;
  std::int64_t fullscreenChangedNs_ = 0;
  int openedW_ = 0, openedH_ = 0, windowW_ = 0, windowH_ = 0;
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

void SayOnWindow(Host& host, const std::string& text) {
  if (auto* window = dynamic_cast<SdlHost*>(&host)) window->SayOnline(text);
}

void KeepWindowAlive(Host& host) {
  if (auto* window = dynamic_cast<SdlHost*>(&host)) window->KeepAlive();
}
