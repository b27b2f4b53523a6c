// The online game as a layer over a host's keys: the lockstep at each step, the pace, the holds, the end.
#include "host/net/online_layer.h"

#include "machine/keyboard_line.h"

namespace net {
namespace {
constexpr std::int64_t FarewellShownUs = 3'000'000;  // "The other player left the game" stays this long
constexpr const char* JoinersPlace = "You play the second player: blue shirt, score on the right";
constexpr std::uint32_t RiseAtLeastMs = 5;   // D rises between points when the network asks this much more
constexpr std::uint32_t FallAtLeastMs = 15;  // and falls when it asks this much less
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
    if (parts_.ownKeys != nullptr) parts_.ownKeys->TakeUpTo(nowMs, own_);
    // This side's player left (a quit line, the window closed): nothing more goes to the friend.
    if (parts_.quitAsked && parts_.quitAsked()) return true;
    BetweenPoints(nowMs);
    // The title says whose figure is whose as the first player sees it: the joiner is told his own.
    if (step_->Agreed().side == 1 && !matchSeen_ && notice_.empty() && parts_.say) parts_.say(JoinersPlace);
    step_->BeginStep(nowMs, own_);
    begun_ = true;
  }
  merged_.clear();
  sides_.clear();
  if (!step_->TryStep(nowMs, merged_, &sides_)) {
    // The line of the wait stays over the picture while the host idles.
    if (!notice_.empty() && parts_.say) parts_.say(notice_);
    return false;
  }
  begun_ = false;
  // Each key moves its side's own player in a match: decided as it is played, the same on both sides.
  const bool inMatch = matchOn_ && CurrentKeyByteHandler() != nullptr;
  if (CurrentKeyByteHandler() == nullptr) matchOn_ = false;  // a match left with Esc: the prompt reads the console
  for (std::size_t i = 0; i < merged_.size(); ++i)
    if (players_.Play(sides_[i], inMatch, CurrentKeyByteHandler() == nullptr, merged_[i])) out.push_back(merged_[i]);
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

void OnlineLayer::BetweenPoints(std::uint32_t nowMs) {
  const bool host = step_->Agreed().side == 0;
  OnlineSession& session = step_->Session();
  // The joiner takes up what the host asked for, for a point still to end.
  if (const auto [delay, atPoint] = session.PeerDelay(); !host && delay != 0 && atPoint > appliedAtPoint_) {
    pendingDelayMs_ = delay;
    pendingAtPoint_ = atPoint;
  }
  if (shotsHeard_ == shotsTaken_) return;
  // A point ended since the last step: the same game moment on both sides.
  shotsTaken_ = shotsHeard_;
  if (pendingDelayMs_ != 0 && pendingAtPoint_ <= shotsTaken_) {
    step_->Session().Keys().SetDelay(pendingDelayMs_);
    delayChanges_.emplace_back(nowMs, pendingDelayMs_);
    appliedAtPoint_ = pendingAtPoint_;
    pendingDelayMs_ = 0;
  }
  if (!host || !options_.adjustDelay || pendingDelayMs_ != 0) return;
  // The host asks for a change after the next point when the network asks for more (or much less).
  const std::uint32_t now = session.Keys().Delay();
  const std::optional<std::uint32_t> wanted = session.MeasuredDelay();
  if (!wanted || (*wanted<now + RiseAtLeastMs&& * wanted + FallAtLeastMs> now)) return;
  pendingDelayMs_ = static_cast<std::uint16_t>(*wanted);
  pendingAtPoint_ = static_cast<std::uint16_t>(shotsTaken_ + 1);
  session.TellDelay(pendingDelayMs_, pendingAtPoint_);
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
  OnlineFigures figures = step_->Figures();
  figures.startDelayMs = step_->Agreed().delayMs;
  figures.delayChanges = delayChanges_;
  WriteFiguresTo(options_.figuresPath, figures);
}

void OnlineLayer::Say(const std::string& line) {
  notice_ = line;
  if (parts_.say) parts_.say(line);
}

}  // namespace net
