// The window host: the visible page in a scaled window, live keys as set 1 codes (with a script's
// keys beside them), the square-wave speaker, real sleeping against the game clock; the session core
// keeps the key feed, the record, the pause and the help. This file ties the window's parts together:
// the window (sdl_window.h), its keys (window_keys.h), its own controls (port_controls.h), the pacer.
#include "host/sdl/host_sdl.h"

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/overlay.h"
#include "host/png_capture.h"
#include "host/sdl/event_wait.h"
#include "host/sdl/port_controls.h"
#include "host/sdl/real_clock.h"
#include "host/sdl/sdl_window.h"
#include "host/sdl/settings_file.h"
#include "host/sdl/speaker_choice.h"
#include "host/sdl/virtual_pad.h"
#include "host/sdl/window_keys.h"
#include "host/sdl/x11_watch.h"
#include "host/wav_writer.h"
#include "machine/graph.h"
#include "machine/output_file.h"
#include "machine/run_end.h"

namespace {
// While the game runs within its lead it does not sleep, and the window system is asked only this often.
constexpr std::int64_t PumpGapNs = 7'900'000;
// Pads are read this often while one is open (SDL reads them by polling), and looked for this often while
// none is: the keyboard comes through the X connection and needs neither.
constexpr std::int64_t PadEveryNs = 8'000'000;
constexpr std::int64_t PlugCheckEveryNs = 250'000'000;
// A long sleep still looks at the quit signals this often: a signal may be taken by another thread, and
// then it does not end the sleep.
constexpr std::int64_t QuitLookEveryNs = 100'000'000;

class SdlHost final : public Host {
 public:
  explicit SdlHost(SdlOptions options)
      : options_(std::move(options)),
        session_(std::move(options_.session), SessionHooks{ShootVisiblePage, {}, &keys_, [this] { KeepAlive(); }}),
        window_(options_.look, options_.settingsPath),
        controls_(PortParts{window_, keys_, session_, speaker_, [this] { Show(); }},
                  PortStart{options_.volume, options_.mute, options_.muteUnfocused, options_.bindings,
                            options_.settingsPath}) {
    wav_.SetVolume(options_.volume);  // the card always plays at SpeakerRate: the file is at the same
    if (!options_.wavPath.empty() && !wav_.Open(options_.wavPath)) throw OutputError(wav_.OpenError());
    virtualPads_.Read();  // a bad line is reported now, before any window opens
    session_.SetSay([this](const std::string& line) { SayOnline(line); });
  }

  ~SdlHost() override {
    if (liveHost == this) liveHost = nullptr;
    CloseDisplay();
    speaker_.Close();
    SDL_Quit();  // also lets go of the session bus the window system opened
  }

  bool OpenDisplay(int height) override {
    // The window opened early at this height (an online host's wait for the friend) is the game's.
    if (earlyHeight_ != 0 && window_.IsOpen() && height == earlyHeight_) {
      earlyHeight_ = 0;
      window_.Redraw();
      return true;
    }
    earlyHeight_ = 0;
    CloseDisplay();
    liveHost = this;
    WatchX11Connection(&DisplayLost, &DisplayStalled);
    if (!window_.StartVideo()) return false;
    WatchX11Connection(&DisplayLost, &DisplayStalled);
    if (!window_.Open(height)) return false;
    SDL_StartTextInput();
    keys_.Opened(session_.TwoPlayers());
    waiter_.Open(window_.Handle());
    virtualPads_.Open();
    if (!speakerTried_) {
      speakerTried_ = true;
      speaker_.Open();
    }
    return true;
  }

  void CloseDisplay() override {
    if (!window_.IsOpen() || displayLost_) return;
    window_.Remember();
    SDL_StopTextInput();
    virtualPads_.Close();
    waiter_.Close();
    keys_.Closed();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    window_.Close();
  }

  void Advance(std::uint32_t nowMs, std::uint32_t untilMs) override {
    virtualPads_.Play(nowMs);
    if (options_.pauseUnfocused) WhileAway();
    // Only the game draws, and it does not run while it waits: what it drew goes to the window once,
    // as the wait begins to sleep, and again only when the window asks for it. Within the lead the game
    // runs on and the window system is asked now and then. A closed window or a quit signal cuts the
    // wait short: the game then ends from inside it. The pause or the help holds it where it is.
    pacer_.Advance(
        nowMs, untilMs,
        [this, nowMs, untilMs](bool input) {
          // The checks' virtual pads act on the game clock as it runs, as a player's hands would.
          virtualPads_.Play(
              static_cast<std::uint32_t>(std::clamp<std::int64_t>(pacer_.GameMsAt(MonotonicNs()), nowMs, untilMs)));
          const std::int64_t now = MonotonicNs();
          // A sleep that ended without input leaves nothing to fetch: the X connection has no byte.
          if (input || (!pacer_.Slept() && now - lastPumpNs_ >= PumpGapNs)) Pump();
          if (now >= nextPadsNs_) ReadPads();
          WhileHeld();
          if (session_.QuitPending() || QuitSignalled()) return false;
          if (window_.Dirty() || pacer_.Slept()) Show();
          return true;
        },
        [this](std::int64_t deadlineNs) {
          return waiter_.Until(std::min({deadlineNs, nextPadsNs_, MonotonicNs() + QuitLookEveryNs}));
        });
    // An online game's pace on top: the agreed clock, kept in step with the friend's.
    session_.Pace(nowMs, untilMs);
  }

  void TakeEvents(std::uint32_t nowMs, std::vector<HostEvent>& out) override { session_.TakeEvents(nowMs, out); }

  void SetSpeaker(std::uint32_t nowMs, double hz) override {
    speakerHz_ = hz;
    speaker_.Set(nowMs, hz, pacer_.DeadlineNs(nowMs));
    wav_.Change(nowMs, hz);
  }

  bool QuitRequested() override { return session_.QuitRequested(); }

  // The online game's line over the picture, and its wait's round of events and showing.
  void SayOnline(const std::string& text) { controls_.Say(text); }
  void KeepAlive() {
    if (window_.IsOpen()) WaitForKeys();
  }
  bool OpenEarly(int height) {
    if (!OpenDisplay(height)) return false;
    earlyHeight_ = height;
    return true;
  }
  bool KeepWaiting() {
    if (!window_.IsOpen() || session_.QuitPending() || QuitSignalled()) return false;
    WaitForKeys();
    return !session_.QuitPending();
  }

  void Finish(std::uint32_t nowMs) override {
    if (!session_.Finish(nowMs)) return;
    speaker_.SetNow(0.0);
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

  // True while the game stands still: the pause, the help or the window's menu is up.
  bool Holding() const { return controls_.Holding(); }

  // While the session's live keys are not in yet (a layer between the window and the session waits on
  // the other side), the window stays alive: its events taken, its picture shown.
  void WaitForKeys() {
    SDL_WaitEventTimeout(nullptr, 1);
    Pump();
    Show();
  }

  // The game's clock stands still while the pause or the help is up: the speaker falls silent, the
  // window shows the overlay over the picture, and the clock starts afresh when the game goes on.
  void WhileHeld() {
    if (!Holding() || !window_.IsOpen()) return;
    speaker_.SetNow(0.0);
    while (Holding() && !session_.QuitPending() && !QuitSignalled() && window_.IsOpen()) {
      Show();  // again when the overlay changed, or a port key's line came or went
      SDL_WaitEventTimeout(nullptr, 30);
      ReadPads();  // the pads too: their Guide, or Back and Start, goes on
      session_.Held(session_.Hold().Shown() == Overlay::Paused ? 1 : 2);
    }
    session_.Held(0);
    window_.Redraw();  // the picture again without the overlay
    Show();
    speaker_.SetNow(speakerHz_);
    pacer_.Restart();
  }

  // The game's clock stands still while another window has the keyboard (pause_unfocused): the
  // speaker falls silent, the window keeps being drawn, and the clock starts afresh on return.
  void WhileAway() {
    if (focused_ || !window_.IsOpen()) return;
    speaker_.SetNow(0.0);
    while (!focused_ && !session_.QuitPending() && !QuitSignalled() && window_.IsOpen()) {
      SDL_WaitEventTimeout(nullptr, session_.Layered() ? 30 : 100);
      Pump();
      Show();
      session_.Held(3);
    }
    session_.Held(0);
    speaker_.SetNow(speakerHz_);
    pacer_.Restart();
  }

  // Reads the pads (and, while none is open, looks for one plugged in) and sets the time of the next look.
  void ReadPads() {
    const std::int64_t now = MonotonicNs();
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) SDL_GameControllerUpdate();
    nextPadsNs_ = now + (keys_.AnyPadOpen() || virtualPads_.AnyOpen() ? PadEveryNs : PlugCheckEveryNs);
    Pump();
  }

  // Takes every event the window system has; keys are stamped with the game time they arrived at.
  void Pump() {
    const std::int64_t now = MonotonicNs();
    lastPumpNs_ = now;
    const std::size_t mark = keys_.Mark();
    SDL_Event e;
    while (SDL_PollEvent(&e) != 0) {
      // Before the game began (the window opened early) a key is nobody's: only a close is heard.
      if (earlyHeight_ != 0 && e.type != SDL_QUIT && e.type != SDL_WINDOWEVENT) continue;
      switch (e.type) {
        case SDL_QUIT: session_.AskQuit(); break;
        case SDL_WINDOWEVENT: WindowEvent(e.window); break;
        case SDL_KEYDOWN:
          textOfPortKey_ = controls_.TakeKey(e.key);  // its text, if it types one, is the window's too
          if (textOfPortKey_) break;
          if (keys_.Down(e.key)) window_.ToggleFullscreen();
          break;
        case SDL_KEYUP: keys_.Up(e.key); break;
        case SDL_TEXTINPUT:
          if (!textOfPortKey_ && !Holding()) keys_.Text(e.text.text);
          break;
        default: PadEvent(e); break;
      }
    }
    if (!Holding()) keys_.TickPads();
    keys_.Stamp(mark, static_cast<std::uint32_t>(std::max<std::int64_t>(0, pacer_.GameMsAt(now))));
  }

  // A pad's event: its keys for the game, unless the game stands still; Guide (or Back and Start) pauses.
  void PadEvent(const SDL_Event& e) {
    if (e.type == SDL_CONTROLLERBUTTONDOWN && controls_.TakePadButton(e.cbutton.button)) return;
    keys_.Pad(e, Holding());
    if (keys_.TakePauseAsked()) controls_.PadPause();
  }

  void WindowEvent(const SDL_WindowEvent& w) {
    switch (w.event) {
      case SDL_WINDOWEVENT_FOCUS_LOST:
        focused_ = false;
        keys_.ReleaseAll();
        controls_.SetFocused(false);
        break;
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        focused_ = true;
        controls_.SetFocused(true);
        break;
      case SDL_WINDOWEVENT_CLOSE: session_.AskQuit(); break;
      case SDL_WINDOWEVENT_SIZE_CHANGED: window_.SizeChanged(w.data1, w.data2); break;
      default: break;
    }
    window_.Redraw();  // exposed, resized, shown: draw again
  }

  // Shows the visible page where it changed, or all of it when the window needs it, with the pause, the
  // help, the menu or a port key's line over a copy of it.
  void Show() {
    if (!window_.IsOpen()) return;
    // A port key's line appears or its time is up: the picture again, changed or not.
    const std::string& notice = controls_.Notice();
    if (!window_.Changed()) return;
    const int height = ScreenHeight();
    const std::uint8_t* frame = session_.Frame(
        PagePixels(VisualPage()), height, controls_.Lays(notice),
        [this, height, &notice](std::vector<std::uint8_t>& composed) { controls_.Lay(composed, height, notice); });
    window_.Show(frame, height);
  }

  SdlOptions options_;
  WindowKeys keys_;
  SessionCore session_;
  SdlWindow window_;
  ChosenSpeaker speaker_;
  PortControls controls_;
  WavWriter wav_;
  RealPacer pacer_;
  bool speakerTried_ = false;
  double speakerHz_ = 0.0;
  EventWait waiter_;
  VirtualPads virtualPads_;
  bool focused_ = true;
  bool textOfPortKey_ = false;  // the last key down was the window's: the text it types is dropped
  std::int64_t lastPumpNs_ = 0;
  std::int64_t nextPadsNs_ = 0;
  bool displayLost_ = false;
  int earlyHeight_ = 0;  // the window was opened early at this height, before the game's first opening
  static inline SdlHost* liveHost = nullptr;  // the host whose window the X watch guards
};
}  // namespace

void SetSdlWindowIcon(int size, const std::uint32_t* argb) { SdlWindow::SetIcon(size, argb); }

std::unique_ptr<Host> MakeSdlHost(SdlOptions options) { return std::make_unique<SdlHost>(std::move(options)); }

void SayOnWindow(Host& host, const std::string& text) {
  if (auto* window = dynamic_cast<SdlHost*>(&host)) window->SayOnline(text);
}

bool OpenWindowEarly(Host& host, int height) {
  auto* window = dynamic_cast<SdlHost*>(&host);
  return window != nullptr && window->OpenEarly(height);
}

bool KeepWindowWaiting(Host& host) {
  auto* window = dynamic_cast<SdlHost*>(&host);
  return window != nullptr && window->KeepWaiting();
}
