// The online game as a layer over a host's keys: the lockstep at each step, the pace, the holds, the end.
#include "host/net/online_layer.h"

namespace net {
namespace {
constexpr std::int64_t FarewellShownUs = 3'000'000;  // "The other player left the game" stays this long
}  // namespace

OnlineLayer::OnlineLayer(std::unique_ptr<OnlineSession> session, OnlineLayerOptions options)
    : options_(std::move(options)) {
  if (session) Start(std::move(session));
}

void OnlineLayer::Start(std::unique_ptr<OnlineSession> session) {
  step_ = std::make_unique<OnlineStep>(std::move(session), OnlineStepHooks{});
  if (options_.dropPeerKey) step_->DropPeerKey(*options_.dropPeerKey);
  if (parts_.quitAsked) Attach(parts_);
}

void OnlineLayer::Attach(KeyLayerParts parts) {
  parts_ = std::move(parts);
  if (!step_) return;
  step_->SetHooks(OnlineStepHooks{[this](const std::string& line) { Say(line); },
                                  [this] {
                                    if (parts_.idle) parts_.idle();
                                    if (!notice_.empty() && parts_.say) parts_.say(notice_);
                                  },
                                  [this] { return parts_.quitAsked && parts_.quitAsked(); }});
}

std::string OnlineLayer::RecordLines() const { return OnlineRecordLine(step_->Agreed()); }

bool OnlineLayer::TakeUpTo(std::uint32_t nowMs, std::vector<ScriptEvent>& out) {
  if (!begun_) {
    lastMs_ = nowMs;
    own_.clear();
    local_.clear();
    if (parts_.ownKeys != nullptr) parts_.ownKeys->TakeUpTo(nowMs, own_);
    // This side's player left (a quit line, the window closed): nothing more goes to the friend.
    if (parts_.quitAsked && parts_.quitAsked()) return true;
    for (ScriptEvent e : own_)
      if (AsOwnPlayersKey(step_->Agreed().side, e)) local_.push_back(e);
    step_->BeginStep(nowMs, local_);
    begun_ = true;
  }
  if (!step_->TryStep(nowMs, out)) {
    // The line of the wait stays over the picture while the host idles.
    if (!notice_.empty() && parts_.say) parts_.say(notice_);
    return false;
  }
  begun_ = false;
  if (step_->FriendGone()) Farewell();
  return true;
}

void OnlineLayer::Farewell() {
  if (parts_.say) {
    const std::int64_t until = MonotonicUs() + FarewellShownUs;
    while (MonotonicUs() < until && !(parts_.quitAsked && parts_.quitAsked())) {
      parts_.say("The other player left the game");
      if (parts_.idle) parts_.idle();
    }
  }
  if (parts_.quit) parts_.quit();
}

void OnlineLayer::Pace(std::uint32_t nowMs, std::uint32_t untilMs) { step_->Advance(nowMs, untilMs); }

void OnlineLayer::Held(int why) {
  const std::int64_t now = MonotonicUs();
  if (why != 0) {
    if (heldFromUs_ == 0) heldFromUs_ = now;
    step_->SetHold(why == 1 ? HoldReason::Paused : why == 2 ? HoldReason::Help : HoldReason::Away);
    step_->KeepTalking(lastMs_);
    return;
  }
  step_->SetHold(HoldReason::None);
  if (heldFromUs_ != 0) step_->HeldFor(now - heldFromUs_);
  heldFromUs_ = 0;
}

void OnlineLayer::Finish(std::uint32_t nowMs) {
  if (finished_ || !step_) return;
  finished_ = true;
  step_->Leave(nowMs);
  WriteFiguresTo(options_.figuresPath, step_->Figures());
}

void OnlineLayer::Say(const std::string& line) {
  notice_ = line;
  if (parts_.say) parts_.say(line);
}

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

}  // namespace net
