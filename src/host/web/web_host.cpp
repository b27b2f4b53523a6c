// The browser host: canvas, key events, Web Audio and real waiting, over the same seam as the window.
#include "host/web/web_host.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "host/key_bindings.h"
#include "host/key_source.h"
#include "host/overlay.h"
#include "host/port_menu.h"
#include "host/web/dom_keys.h"
#include "host/web/page_changes.h"
#include "host/web/page_keys.h"
#include "host/web/page_line.h"
#include "host/web/page_settings.h"
#include "host/web/web_page.h"
#include "machine/graph.h"
#include "script/recorder.h"

namespace {
constexpr double FrameMs = 1000.0 / 60.0;  // the canvas is looked at no more often than the display shows it
constexpr double LeadMs = 1.0;             // game time may lead the wall by this much before a wait sleeps
constexpr double MaxLagMs = 100.0;         // further behind than this (a stalled tab) starts the deadlines afresh
constexpr double YieldEveryMs = 50.0;      // a headless run still lets the page breathe this often
constexpr double HiddenPollMs = 200.0;     // how often a hidden tab looks whether it is shown again
constexpr unsigned HeldPollMs = 30;        // how often the pause or the help looks for the key that ends it
constexpr double NapAfterMs = FrameMs;     // online: an idle with no sleep of the line this long yields
double lastNapMs = 0.0;                    // when the page last slept (the line's waits, the idles)

// Sleeps ms, the browser served meanwhile, and notes when.
void Nap(unsigned ms) {
  emscripten_sleep(ms);
  lastNapMs = emscripten_get_now();
}

class WebHost final : public Host, KeySource {
 public:
  explicit WebHost(WebOptions options) : headless_(options.headless), session_(std::move(options.session), Hooks()) {
    ReadKeptSettings();
    // Online (the session's layer): its line over the game and in the page's panel.
    session_.SetSay([this](const std::string& line) { SayOnline(line); });
  }

  bool OpenDisplay(int) override {
    Forget();
    return true;
  }
  void CloseDisplay() override {}

  void Advance(std::uint32_t fromMs, std::uint32_t untilMs) override {
    if (session_.Layered()) return OnlineAdvance(fromMs, untilMs);
    double now = emscripten_get_now();
    if (headless_) {
      // Game time alone: no sleeping, but the page is drawn and the browser served now and then.
      if (now - lastYieldMs_ >= YieldEveryMs) {
        Show();
        emscripten_sleep(0);
        lastYieldMs_ = emscripten_get_now();
      }
      return;
    }
    if (rimblaze_page_hidden() != 0) {
      PauseWhileHidden();
      now = emscripten_get_now();
      anchored_ = false;
    }
    if (Holding()) {
      WhileHeld(fromMs);
      now = emscripten_get_now();
      anchored_ = false;
    }
    if (!anchored_ || now - Deadline(fromMs) > MaxLagMs) {
      anchored_ = true;
      anchorMs_ = now - fromMs;
    }
    const double deadline = Deadline(untilMs);
    // The game ran since the last wait, so the page may have changed: it is looked at once a frame allows.
    bool unlooked = true;
    for (;;) {
      if (unlooked && now - lastLookMs_ >= FrameMs) {
        lastLookMs_ = now;
        Show();
        unlooked = false;
      }
      if (deadline - now <= LeadMs) break;
      const double wake = unlooked ? std::min(deadline, lastLookMs_ + FrameMs) : deadline;
      emscripten_sleep(static_cast<unsigned>(std::max(1.0, std::ceil(wake - now))));
      now = emscripten_get_now();
    }
    if (untilMs - fromMs >= 2) rimblaze_page_timing(untilMs, now);
  }

  void TakeEvents(std::uint32_t nowMs, std::vector<HostEvent>& out) override { session_.TakeEvents(nowMs, out); }

  void SetSpeaker(std::uint32_t nowMs, double hz) override {
    hz_ = hz;
    if (!headless_) rimblaze_page_speaker(hz, nowMs, Deadline(nowMs));
  }

  bool QuitRequested() override { return session_.QuitRequested(); }

  void Finish(std::uint32_t nowMs) override {
    if (!session_.Finish(nowMs)) return;  // online, the friend is told, this side's last keys sent
    if (!headless_) rimblaze_page_speaker(0.0, -1.0, 0.0);
    Show();
    rimblaze_page_record(record_.c_str());
  }

 private:
  // What the page gives its session: the shots, the record's lines, its keys, and its idle while the online
  // layer waits (which sleeps: made here, not in the constructor, which never does).
  SessionHooks Hooks() {
    return SessionHooks{[this](const std::string& file) { Shot(file); },
                        [this](const std::string& line) { record_ += line; }, this, [this] { IdleOnline(); }};
  }

  // The page's keys, stamped with the game time they were taken at: the live keys of the session.
  // Online, the session's layer takes them (host/net/online_layer.h): it answers "not yet" while the
  // friend's keys are not in, and the core idles the page (IdleOnline) until they are.
  bool TakeUpTo(std::uint32_t nowMs, std::vector<ScriptEvent>& out) override {
    TakePageKeys(nowMs);
    out.insert(out.end(), live_.begin(), live_.end());
    live_.clear();
    return true;
  }

  // Online: the wait of the game on the agreed clock, the packets flowing meanwhile; a hidden or unfocused
  // page, the pause, the help and the menu hold both games.
  void OnlineAdvance(std::uint32_t fromMs, std::uint32_t untilMs) {
    if (rimblaze_page_away() != 0) WhileAway();
    if (Holding()) WhileHeld(fromMs);
    session_.Pace(fromMs, untilMs);
    const double now = emscripten_get_now();
    anchored_ = true;
    anchorMs_ = now - untilMs;  // the speaker's changes from here are due as the game goes on
    ShowIfDue();
    if (untilMs - fromMs >= 2) rimblaze_page_timing(untilMs, now);
  }

  // A hidden or unfocused page holds both games, the friend told why, until it is back.
  void WhileAway() {
    rimblaze_page_speaker(0.0, -1.0, 0.0);
    while (rimblaze_page_away() != 0 && !session_.QuitPending()) {
      session_.Held(3);
      Nap(HeldPollMs);
    }
    session_.Held(0);
    rimblaze_page_speaker(hz_, -1.0, 0.0);
  }

  // Online, while the layer waits (the friend's keys, the farewell's moment): the page drawn when due, and
  // the browser served when the line has not slept meanwhile.
  void IdleOnline() {
    ShowIfDue();
    if (emscripten_get_now() - lastNapMs >= NapAfterMs) Nap(1);
  }

  // The online layer's line over the game and in the page's panel ("" takes it away).
  void SayOnline(const std::string& line) {
    if (line == onlineLine_) return;
    onlineLine_ = line;
    rimblaze_page_online_line(line.c_str());
    Show();
  }

  // Draws what changed, at most once a frame.
  void ShowIfDue() {
    const double now = emscripten_get_now();
    if (now - lastLookMs_ < FrameMs) return;
    lastLookMs_ = now;
    Show();
  }

  // A script's shot: the page drawn as it is now, and the page takes the picture.
  void Shot(const std::string& file) {
    Show();
    rimblaze_page_shot(file.c_str());
  }

  double Deadline(std::uint32_t ms) const { return anchorMs_ + static_cast<double>(ms); }

  // A hidden tab stops the game clock: the speaker falls silent and the wait resumes once the tab is
  // shown again, with the deadlines started afresh instead of jumping ahead.
  void PauseWhileHidden() {
    rimblaze_page_speaker(0.0, -1.0, 0.0);
    while (rimblaze_page_hidden() != 0) emscripten_sleep(static_cast<unsigned>(HiddenPollMs));
    rimblaze_page_speaker(hz_, -1.0, 0.0);
  }

  // The pause or the help stands the game clock still, as in the window: the speaker silent, the
  // overlay shown, the page's keys looked at until the one that ends it; the deadlines start afresh.
  void WhileHeld(std::uint32_t nowMs) {
    rimblaze_page_speaker(0.0, -1.0, 0.0);
    Show();
    while (Holding() && !session_.QuitPending()) {
      // Online the friend's game stands still too, and its page says why.
      session_.Held(session_.Hold().Shown() == Overlay::Paused ? 1 : 2);
      Nap(HeldPollMs);
      TakePageKeys(nowMs);
      Show();
    }
    session_.Held(0);
    Show();  // the picture again without the overlay
    rimblaze_page_speaker(hz_, -1.0, 0.0);
  }

  // The page's queued keys become live events stamped now, recorded as the window records them. The
  // page's own keys work the pause and the help; while either is up no key down reaches the game.
  void TakePageKeys(std::uint32_t nowMs) {
    std::array<char, 32> code{};
    int extra = 0;
    for (;;) {
      const auto kind =
          static_cast<PageKey>(rimblaze_page_next_key(code.data(), static_cast<int>(code.size()), &extra));
      if (kind == PageKey::None) break;
      if (headless_) continue;  // a headless run plays its script alone
      if (kind == PageKey::Port) {
        const bool was = Holding();
        const auto port = static_cast<PagePortKey>(extra);
        if (menu_.IsOpen()) {
          if (port == PagePortKey::Menu) MenuApply(menu_.Press(MenuKey::Esc));  // F4 again closes it
        } else if (port == PagePortKey::Menu) {
          OpenMenu();
        } else if (port == PagePortKey::Sound) {
          ToggleSound();
        } else {
          if (port == PagePortKey::Help) session_.Hold().HelpKey();
          if (port == PagePortKey::Pause) session_.Hold().PauseKey();
        }
        if (!was && Holding()) rimblaze_page_release_all();  // queued now, taken in this loop
        continue;
      }
      if (kind == PageKey::Down && menu_.IsOpen()) {
        dropTyped_ = true;  // a key for the menu, and what it types, are the menu's
        const DomKey key = Set1KeyOfDomCode(code.data());
        MenuApply(menu_.Press(MenuKeyOfDomCode(code.data()), key.code, key.extended));
        continue;
      }
      if (kind == PageKey::Down) dropTyped_ = session_.Hold().Holding();
      if (kind == PageKey::Down && session_.Hold().Holding()) {
        session_.Hold().OtherKey();  // closes the help; the key itself, and what it types, are the page's
        continue;
      }
      if (kind == PageKey::Char && (dropTyped_ || boundTyped_)) continue;
      ScriptEvent event;
      event.ms = nowMs;
      event.typesUsChar = false;  // the page sends the character its layout typed
      if (kind == PageKey::Char) {
        if (extra <= 0 || extra > 0xFF) continue;
        event.kind = ScriptEvent::Kind::Char;
        event.ch = static_cast<std::uint8_t>(extra);
      } else {
        const DomKey key = Set1KeyOfDomCode(code.data());
        if (key.code == 0) continue;
        if (kind == PageKey::Down && !numLockTold_) {
          numLockTold_ = true;  // the page says at the first key whether the keyboard's Num Lock is on
          std::vector<ScriptEvent> lock;
          TellNumLock(extra != 0, nowMs, lock);
          for (const ScriptEvent& e : lock) Live(e);
        }
        event.kind = kind == PageKey::Down ? ScriptEvent::Kind::Press : ScriptEvent::Kind::Release;
        event.code = key.code;
        event.extended = key.extended;
        // A bound key is itself and the game's key it is bound to, typing that key's character.
        const BoundKey bound = kept_.keys.Map(key.code, key.extended);
        if (kind == PageKey::Down) boundTyped_ = bound.rebound && bound.ch != 0;
        if (bound.rebound) {
          Live(event);
          event.code = bound.code;
          event.extended = bound.extended;
          if (kind == PageKey::Down && bound.ch != 0) {
            Live(event);
            event.kind = ScriptEvent::Kind::Char;
            event.ch = bound.ch;
          }
        }
      }
      Live(event);
    }
  }

  void Live(const ScriptEvent& event) { live_.push_back(event); }

  // True while the game stands still: the pause, the help or the page's menu is up.
  bool Holding() const { return session_.Hold().Holding() || menu_.IsOpen(); }
  int Players() const { return session_.TwoPlayers() ? 2 : 1; }

  // The settings and bindings the browser kept (the page's storage), for this session.
  void ReadKeptSettings() {
    std::array<char, 4096> text{};
    rimblaze_page_settings(text.data(), static_cast<int>(text.size()));
    std::vector<std::string> complaints;
    kept_ = ReadPageSettings(text.data(), session_.TwoPlayers(), complaints);
    session_.SetHelp(HelpLines(kept_.keys, Players(), true, true, true));
  }

  // F4 (or the page's Menu control): the page's menu over the game, showing what is set now.
  // Read again first: the page's own Sharp box (or another tab) may have changed the storage meanwhile.
  void OpenMenu() {
    ReadKeptSettings();
    menu_.Open(kept_.port, kept_.keys, Players(), true);
  }

  // A change made in the menu: kept in the page's storage at once, applied by the page, and said.
  void MenuApply(MenuChange change) {
    for (const auto& [name, value] : menu_.SavedValues(change)) rimblaze_page_setting(name.c_str(), value.c_str());
    kept_.port = menu_.Settings();
    if (change == MenuChange::Keys) {
      kept_.keys = menu_.Bindings();
      session_.SetHelp(HelpLines(kept_.keys, Players(), true, true, true));
    }
    if (change == MenuChange::Quit) session_.AskQuit();  // ends the session, as a closed window does
    const std::string notice = menu_.Notice(change);
    if (!notice.empty()) notice_.Say(notice, NowMs());
  }

  // F3: the page's sound off or on, kept and said.
  void ToggleSound() {
    kept_.port.sound = !kept_.port.sound;
    rimblaze_page_setting("mute", kept_.port.sound ? "0" : "1");
    notice_.Say(kept_.port.sound ? "Sound on" : "Sound off", NowMs());
  }

  static std::int64_t NowMs() { return static_cast<std::int64_t>(emscripten_get_now()); }

  // The canvas is drawn whole at the next look (cleared or resized).
  void Forget() {
    changes_.Forget();
    stale_ = true;
  }

  // Draws the parts of the visible page that changed since they were last drawn.
  void Show() {
    const int height = ScreenHeight();
    if (height != shownHeight_) {
      rimblaze_page_resize(height);
      shownHeight_ = height;
      Forget();
    }
    const std::string& notice = onlineLine_.empty() ? notice_.Shown(NowMs()) : onlineLine_;
    const int held = menu_.IsOpen() ? 3 : static_cast<int>(session_.Hold().Shown());
    if (held != toldHeld_) rimblaze_page_held(toldHeld_ = held);
    // Nothing drawn on the pages since the last look, and nothing laid over the picture then or now: the
    // canvas shows it already, and the page is not even compared.
    const bool lays = held != 0 || !notice.empty();
    if (!lays && !laid_ && !stale_ && PageChangeCount() == lookedAtChange_) return;
    lookedAtChange_ = PageChangeCount();
    laid_ = lays;
    stale_ = false;
    // The pause, the help, the menu or a port key's line over a copy of the page: the game's own page is
    // left as it is.
    const std::uint8_t* page = session_.Frame(PagePixels(VisualPage()), height, menu_.IsOpen() || !notice.empty(),
                                              [this, height, &notice](std::vector<std::uint8_t>& composed) {
                                                menu_.Compose(composed, height);
                                                LayNotice(composed, height, notice);
                                              });
    const std::vector<PageRect> rects = changes_.Take(page, height, BkColor());
    if (rects.empty()) return;
    std::array<std::uint32_t, 16> shown = ShownColours();  // each pixel value as RGBA bytes in memory order
    for (std::uint32_t& argb : shown)
      argb = 0xFF000000u | ((argb & 0xFFu) << 16) | (argb & 0xFF00u) | ((argb >> 16) & 0xFFu);
    rgba_.resize(static_cast<std::size_t>(ScreenWidth) * static_cast<std::size_t>(height));
    for (const PageRect& r : rects) {
      for (int y = r.y; y < r.y + r.h; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * ScreenWidth;
        for (int x = r.x; x < r.x + r.w; ++x) {
          const std::size_t at = row + static_cast<std::size_t>(x);
          rgba_[at] = shown[page[at] & 15];
        }
      }
      rimblaze_page_draw(reinterpret_cast<const std::uint8_t*>(rgba_.data()), height, r.x, r.y, r.w, r.h);
    }
  }

  bool headless_;
  std::string record_;  // the session's record, handed to the page at the end
  SessionCore session_;
  std::vector<ScriptEvent> live_;  // the page's keys taken since the last step
  PageChanges changes_;
  std::vector<std::uint32_t> rgba_;
  int shownHeight_ = 0;
  std::uint32_t lookedAtChange_ = 0;  // the pages' change count at the last look
  bool laid_ = false;                 // the last look laid something over the picture
  bool stale_ = true;                 // the canvas is to be drawn whole, whatever the count says
  double hz_ = 0.0;
  bool anchored_ = false;
  double anchorMs_ = 0.0;
  double lastLookMs_ = -1e9;
  double lastYieldMs_ = 0.0;
  bool numLockTold_ = false;
  bool dropTyped_ = false;   // the last key down was the pause's or the help's: its character too
  bool boundTyped_ = false;  // the last key down typed its bound game key's character already
  PageSettings kept_;        // the page's settings and bindings
  PortMenu menu_;            // the page's menu (F4)
  PortNotice notice_;        // a port key's line, shown for a moment
  int toldHeld_ = 0;         // what the page was told stands over the game
  std::string onlineLine_;   // online: the layer's line over the game (the wait, the farewell)
};
}  // namespace

std::unique_ptr<Host> MakeWebHost(WebOptions options) { return std::make_unique<WebHost>(std::move(options)); }

std::unique_ptr<net::OnlineSession> AgreeOnlineOnPage(const net::OnlineOptions& options) {
  return std::make_unique<net::OnlineSession>(options);
}

void web::LineSleep(int ms) { Nap(static_cast<unsigned>(std::max(1, ms))); }
