// The online game at each step of the game clock: the wait for the other side's keys, the merge, the
// checks, the pace and the ends.
#include "host/net/online_step.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "host/net/delay_choice.h"
#include "host/net/state_check.h"
#include "machine/output_file.h"
#include "machine/runtime.h"

namespace net {
namespace {
constexpr std::int64_t WaitNoticeUs = 200'000;  // a wait this long is shown to the player
constexpr std::int64_t SlowEveryUs = 50'000;    // the side ahead holds back 1 ms this often at most
constexpr double AheadMs = 2.0;                 // ahead by more than this, it slows down
constexpr int ApartExit = 6;                    // beside the run-time stops (2, 3, 5 ...) and the adapter (4)

const char* HoldWhy(HoldReason r) {
  switch (r) {
    case HoldReason::Paused: return "The other player paused the game";
    case HoldReason::Help: return "The other player is reading the help";
    case HoldReason::Away: return "The other player's window is away";
    case HoldReason::None: break;
  }
  return "Waiting for the other player";
}
}  // namespace

OnlineStep::OnlineStep(std::unique_ptr<OnlineSession> session, OnlineStepHooks hooks)
    : session_(std::move(session)), hooks_(std::move(hooks)) {}

void OnlineStep::Advance(std::uint32_t nowMs, std::uint32_t untilMs) {
  // The side ahead of the other's clock holds back a millisecond now and then, until they are in step.
  const std::int64_t now = MonotonicUs();
  const double peer = session_->PeerGameMsNow();
  if (peer > 0 && nowMs > peer + AheadMs && now - lastShiftUs_ >= SlowEveryUs) {
    shiftUs_ += 1000;
    lastShiftUs_ = now;
  }
  // The keys of the wait are stamped after it: the other side may play on to there at once.
  session_->Keys().LocalWait(untilMs);
  session_->Pump(0, nowMs, untilMs > nowMs + 1);
  for (;;) {
    const std::int64_t left = DueUs(untilMs) - MonotonicUs();
    if (left <= 0) break;
    session_->Pump(static_cast<int>(std::min<std::int64_t>(left / 1000, SendEveryMs)), nowMs);
    if (left < 1000) {
      std::this_thread::sleep_for(std::chrono::microseconds(left));
      break;
    }
    if (hooks_.idle) hooks_.idle();
    if (hooks_.quit && hooks_.quit()) break;
  }
}

void OnlineStep::Step(std::uint32_t nowMs, const std::vector<ScriptEvent>& local, std::vector<ScriptEvent>& merged) {
  BeginStep(nowMs, local);
  while (!TryStep(nowMs, merged))
    if (hooks_.idle) hooks_.idle();
}

void OnlineStep::BeginStep(std::uint32_t nowMs, const std::vector<ScriptEvent>& local) {
  stepUs_ = MonotonicUs();
  if (firstStepUs_ == 0) firstStepUs_ = stepUs_;
  Lockstep& keys = session_->Keys();
  for (const ScriptEvent& e : local) {
    if (e.kind != ScriptEvent::Kind::Press && e.kind != ScriptEvent::Kind::Release && e.kind != ScriptEvent::Kind::Char)
      continue;
    keys.AddLocal(e, nowMs);
    localAt_.push_back(LocalKeyAt{nowMs + keys.Delay(), stepUs_});
  }
  keys.LocalStep(nowMs);
  if (nowMs >= nextCheckMs_) {
    keys.AddCheck(nowMs, StateHash());
    nextCheckMs_ = nowMs - nowMs % CheckEveryMs + CheckEveryMs;
  }
  session_->Pump(0, nowMs, !local.empty());
  // The step waits until the other side's keys are complete up to it.
  told_ = false;
  waitFromUs_ = MonotonicUs();
}

bool OnlineStep::TryStep(std::uint32_t nowMs, std::vector<ScriptEvent>& merged, std::vector<std::uint8_t>* sides) {
  Lockstep& keys = session_->Keys();
  if (!keys.Covered(nowMs) && !keys.Apart() && session_->Ended() != NetEnd::PeerApart) {
    if (session_->Ended() == NetEnd::PeerLeft || (hooks_.quit && hooks_.quit())) {
      friendGone_ = session_->Ended() == NetEnd::PeerLeft;
    } else {
      const std::int64_t waited = MonotonicUs() - waitFromUs_;
      const HoldReason hold = session_->PeerHold();
      if (!told_ && (waited >= WaitNoticeUs || hold != HoldReason::None)) {
        told_ = true;
        if (hooks_.notice) hooks_.notice(HoldWhy(hold));
      }
      session_->Pump(1, nowMs);
      return false;
    }
  }
  const std::int64_t waited = MonotonicUs() - waitFromUs_;
  if (waited > 1000) {
    // A real wait: the pace moves on from here, not racing to make it up.
    stalledUs_ += waited;
    ++stalls_;
    shiftUs_ += waited;
  }
  if (told_ && hooks_.notice) hooks_.notice("");
  if (const std::optional<std::uint32_t> apart = keys.Apart()) StopApart(nowMs, *apart);
  if (session_->Ended() == NetEnd::PeerApart) StopApart(nowMs, nowMs);
  if (friendGone_) {
    std::fprintf(stderr, "rimblaze: the other player left the game; it ends\n");
    if (hooks_.notice) hooks_.notice("The other player left the game");
    return true;
  }
  if (!keys.Covered(nowMs)) return true;  // this side's player quit while it waited
  keys.TakeDue(nowMs, merged, sides);
  // How much later than its delay each local key reached the game, beyond the step's own due time.
  const std::int64_t fedUs = MonotonicUs();
  const std::int64_t delayUs = static_cast<std::int64_t>(keys.Delay()) * 1000;
  while (localPlayed_ < localAt_.size() && localAt_[localPlayed_].ms <= nowMs) {
    const std::int64_t due = std::max(localAt_[localPlayed_].arrivedUs + delayUs, DueUs(nowMs));
    keyLateUs_.push_back(std::max<std::int64_t>(0, fedUs - due));
    ++localPlayed_;
  }
  lastStepUs_ = fedUs;
  return true;
}

void OnlineStep::StopApart(std::uint32_t nowMs, std::uint32_t apartMs) {
  session_->SayGoodbye(true, nowMs);
  left_ = true;
  std::fprintf(stderr, "rimblaze: the two games went apart at game ms %u (found at %u): the online game stops here\n",
               static_cast<unsigned>(apartMs), static_cast<unsigned>(nowMs));
  throw ProgramHalt{ApartExit};
}

void OnlineStep::Leave(std::uint32_t nowMs) {
  if (left_) return;
  left_ = true;
  session_->Pump(0, nowMs, true);
  session_->SayGoodbye(false, nowMs);
}

OnlineFigures OnlineStep::Figures() const {
  OnlineFigures f;
  f.delayMs = session_->Keys().Delay();
  f.roundTripMs = session_->Agreed().roundTripMs;
  f.loss = session_->Agreed().loss;
  f.sessionUs = lastStepUs_ - firstStepUs_;
  f.stalledUs = stalledUs_;
  f.stalls = stalls_;
  f.keyLateUs = keyLateUs_;
  f.refused = session_->Refused();
  return f;
}

}  // namespace net

namespace net {

void WriteFiguresTo(const std::string& path, const OnlineFigures& f) {
  if (path.empty()) return;
  std::vector<std::int64_t> late = f.keyLateUs;
  std::sort(late.begin(), late.end());
  const auto at = [&late](double q) {
    return late.empty()
               ? 0
               : late[std::min(late.size() - 1, static_cast<std::size_t>(q * static_cast<double>(late.size())))];
  };
  std::string changes;
  for (const auto& [ms, delay] : f.delayChanges)
    changes += (changes.empty() ? "" : ",") + std::to_string(ms) + ":" + std::to_string(delay);
  OutputFile out;
  if (!out.Open(path, "figures")) return;
  out.Write("delay_ms=" + std::to_string(f.delayMs) + "\nround_trip_ms=" + std::to_string(f.roundTripMs) +
            "\nloss=" + std::to_string(f.loss) + "\nsession_us=" + std::to_string(f.sessionUs) +
            "\nstalled_us=" + std::to_string(f.stalledUs) + "\nstalls=" + std::to_string(f.stalls) +
            "\nkeys=" + std::to_string(late.size()) + "\nkey_late_p50_us=" + std::to_string(at(0.5)) +
            "\nkey_late_p99_us=" + std::to_string(at(0.99)) + "\nkey_late_max_us=" +
            std::to_string(late.empty() ? 0 : late.back()) + "\nrefused=" + std::to_string(f.refused) +
            "\nstart_delay_ms=" + std::to_string(f.startDelayMs) + "\ndelay_changes=" + changes + "\n");
  out.Close();
}

}  // namespace net
