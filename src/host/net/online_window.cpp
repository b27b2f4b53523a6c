// The window's online game: the window's keys through the lockstep, the merged keys through a feed of
// its own, the window held on both sides together.
#include "host/net/online_window.h"

#include <array>
#include <cstdio>

#include "host/net/online_headless.h"
#include "machine/output_file.h"
#include "script/key_feed.h"
#include "script/recorder.h"

namespace net {
namespace {

constexpr std::int64_t FarewellShownUs = 3'000'000;  // "The other player left the game" stays this long

class OnlineWindowHost final : public Host {
 public:
  OnlineWindowHost(std::unique_ptr<Host> window, std::unique_ptr<OnlineSession> session,
                   const OnlineWindowOptions& options)
      : window_(std::move(window)),
        feed_({}, false),
        step_(std::move(session), OnlineStepHooks{[this](const std::string& line) { Say(line); },
                                                  [this] {
                                                    if (options_.keepAlive) options_.keepAlive();
                                                    if (!notice_.empty() && options_.say) options_.say(notice_);
                                                  },
                                                  [this] { return window_->QuitRequested(); }}),
        options_(options) {
    if (!options.recordPath.empty()) {
      if (!record_.Open(options.recordPath, "record")) throw OutputError(record_.OpenError());
      recorder_.Start(step_.Agreed().seed, true);
      record_.Write(OnlineRecordLine(step_.Agreed()));
    }
    held_.fill(false);
  }

  // The window holds the game (why: 1 paused, 2 help, 3 away) or lets it go (0).
  void Held(int why) {
    const std::int64_t now = MonotonicUs();
    if (why != 0) {
      if (heldFromUs_ == 0) heldFromUs_ = now;
      step_.SetHold(why == 1 ? HoldReason::Paused : why == 2 ? HoldReason::Help : HoldReason::Away);
      step_.KeepTalking(lastMs_);
      return;
    }
    step_.SetHold(HoldReason::None);
    if (heldFromUs_ != 0) step_.HeldFor(now - heldFromUs_);
    heldFromUs_ = 0;
  }

  bool OpenDisplay(int height) override { return window_->OpenDisplay(height); }
  void CloseDisplay() override { window_->CloseDisplay(); }
  void Advance(std::uint32_t nowMs, std::uint32_t untilMs) override {
    window_->Advance(nowMs, untilMs);
    if (!window_->QuitRequested()) step_.Advance(nowMs, untilMs);
  }

  void TakeEvents(std::uint32_t nowMs, std::vector<HostEvent>& out) override {
    lastMs_ = nowMs;
    raw_.clear();
    window_->TakeEvents(nowMs, raw_);
    if (window_->QuitRequested()) return Quit(nowMs);
    std::vector<ScriptEvent> local, merged;
    for (ScriptEvent e : LocalKeys(nowMs))
      if (AsOwnPlayersKey(step_.Agreed().side, e)) local.push_back(e);
    step_.Step(nowMs, local, merged);
    if (step_.FriendGone()) {
      // The line stays a moment, then the game ends as for a closed window.
      const std::int64_t until = MonotonicUs() + FarewellShownUs;
      while (MonotonicUs() < until && !window_->QuitRequested()) {
        if (options_.say) options_.say("The other player left the game");
        if (options_.keepAlive) options_.keepAlive();
        window_->Advance(nowMs, nowMs);
      }
      return Quit(nowMs);
    }
    for (const ScriptEvent& e : merged) {
      recorder_.Add(e);
      feed_.AddLive(e);
    }
    recorder_.Step(nowMs);
    feed_.Take(
        nowMs, out, [](const std::string&) {}, [] {});
  }

  void SetSpeaker(std::uint32_t nowMs, double hz) override { window_->SetSpeaker(nowMs, hz); }
  bool QuitRequested() override { return quit_ || window_->QuitRequested(); }

  void Finish(std::uint32_t nowMs) override {
    if (finished_) return;
    finished_ = true;
    step_.Leave(nowMs);
    recorder_.End(nowMs);
    record_.Close();
    window_->Finish(nowMs);
    WriteFiguresTo(options_.figuresPath, step_.Figures());
  }

 private:
  void Quit(std::uint32_t nowMs) {
    quit_ = true;
    recorder_.Quit(nowMs);
  }

  void Say(const std::string& line) {
    notice_ = line;
    if (options_.say) options_.say(line);
  }

  // The window's keys of this step as the player pressed them: its feed's typematic repeats left out (the
  // merged feed makes its own), each character kept beside its key.
  std::vector<ScriptEvent> LocalKeys(std::uint32_t nowMs) {
    std::vector<ScriptEvent> keys;
    bool skipChar = false;
    for (const HostEvent& h : raw_) {
      const std::size_t k = static_cast<std::size_t>(h.code) + (h.extended ? 128u : 0u);
      ScriptEvent e;
      e.ms = nowMs;
      if (h.kind == HostEvent::Kind::Make) {
        skipChar = held_[k];
        if (held_[k]) continue;  // a repeat
        held_[k] = true;
        e.kind = ScriptEvent::Kind::Press;
        e.code = h.code;
        e.extended = h.extended;
        e.typesUsChar = false;  // the window sends the character its layout typed on its own
      } else if (h.kind == HostEvent::Kind::Break) {
        skipChar = false;
        held_[k] = false;
        e.kind = ScriptEvent::Kind::Release;
        e.code = h.code;
        e.extended = h.extended;
      } else {
        if (skipChar) continue;
        e.kind = ScriptEvent::Kind::Char;
        e.ch = h.ch;
      }
      keys.push_back(e);
    }
    return keys;
  }

  std::unique_ptr<Host> window_;
  KeyFeed feed_;
  OnlineStep step_;
  OnlineWindowOptions options_;
  std::vector<HostEvent> raw_;
  std::array<bool, 256> held_{};
  std::string notice_;
  std::int64_t heldFromUs_ = 0;
  std::uint32_t lastMs_ = 0;
  bool quit_ = false, finished_ = false;
  OutputFile record_;
  Recorder recorder_{[this](const std::string& line) { record_.Write(line); }};
};

}  // namespace

ScriptEvent AsSecondPlayersKey(ScriptEvent e) {
  if (e.kind == ScriptEvent::Kind::Char) return e;
  std::uint8_t to = 0;
  switch (e.code) {
    case 0x48: to = 0x11; break;  // Up: W
    case 0x50: to = 0x1F; break;  // Down: S
    case 0x4B: to = 0x1E; break;  // Left: A
    case 0x4D: to = 0x20; break;  // Right: D
    case 0x1D: to = 0x2A; break;  // either Ctrl: the left Shift
    default: return e;
  }
  e.code = to;
  e.extended = false;
  return e;
}

bool AsOwnPlayersKey(int side, ScriptEvent& e) {
  if (side == 1) {
    e = AsSecondPlayersKey(e);
    return true;
  }
  if (e.kind == ScriptEvent::Kind::Char || e.extended) return true;
  switch (e.code) {
    case 0x11:
    case 0x1E:
    case 0x1F:
    case 0x20:
    case 0x2A: return false;  // W A S D, the left Shift
    default: return true;
  }
}

std::unique_ptr<Host> MakeOnlineWindowHost(std::unique_ptr<Host> window, std::unique_ptr<OnlineSession> session,
                                           const OnlineWindowOptions& options,
                                           std::function<void(int why)>& whileHeld) {
  auto host = std::make_unique<OnlineWindowHost>(std::move(window), std::move(session), options);
  OnlineWindowHost* raw = host.get();
  whileHeld = [raw](int why) { raw->Held(why); };
  return host;
}

}  // namespace net
