// The online game as a layer over a host's keys, the same for the window and the headless host: this
// side's player's keys (the window's, or a script's as his hands) go to the friend and come back merged
// with the friend's into the session's one key feed; the host's real time is paced to the agreed start and
// the friend's clock; the host's pause, help and being away hold both games. In a match each side's keys
// move its own player (players_keys.h).
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/key_source.h"
#include "host/net/online_record.h"
#include "host/net/online_step.h"
#include "host/net/players_keys.h"

namespace net {

struct OnlineLayerOptions {
  std::string figuresPath;                   // empty: none; else the session's figures at the end
  std::optional<std::uint32_t> dropPeerKey;  // test only: the friend's key of this index is never played
  bool adjustDelay = true;                   // D follows the measured round trip between points (the host's)
};

class OnlineLayer final : public KeyLayer {
 public:
  // session: the agreed session, or nullptr when it is agreed later (Start), while the host already shows.
  OnlineLayer(std::unique_ptr<OnlineSession> session, OnlineLayerOptions options);
  // The agreed session, given once it is (before the first step).
  void Start(std::unique_ptr<OnlineSession> session);
  const Agreement& Agreed() const { return step_->Agreed(); }

  void Attach(KeyLayerParts parts) override;
  std::string RecordLines() const override;
  bool TakeUpTo(std::uint32_t nowMs, std::vector<ScriptEvent>& out) override;
  void Pace(std::uint32_t nowMs, std::uint32_t untilMs) override;
  void Held(int why) override;
  void Finish(std::uint32_t nowMs) override;
  // A match began (true) or ended (false), as the game tells its listener: the sides' keys move their own
  // players only while one is on.
  void SetMatchOn(bool on) {
    matchOn_ = on;
    matchSeen_ = matchSeen_ || on;
  }
  // A shot was resolved: a point is over. At the next step the delay agreed for after it is taken up, and
  // the host asks for the one the network now needs after the next point.
  void ShotResolved() { ++shotsHeard_; }

 private:
  void Say(const std::string& line);
  // The friend left: the line stays a moment over the picture, then the session ends as for a closed window.
  void Farewell();
  // Between points: the change of D agreed for after this one taken up, the next asked for (the host).
  void BetweenPoints(std::uint32_t nowMs);

  OnlineLayerOptions options_;
  std::unique_ptr<OnlineStep> step_;
  KeyLayerParts parts_;
  std::vector<ScriptEvent> own_, merged_;
  std::vector<std::uint8_t> sides_;
  PlayersKeys players_;
  bool matchOn_ = false;
  bool matchSeen_ = false;  // a match began: the joiner's window no longer says whose figure is his
  std::uint16_t shotsHeard_ = 0, shotsTaken_ = 0;  // the points over, heard and taken up at a step
  std::uint16_t pendingDelayMs_ = 0, pendingAtPoint_ = 0, appliedAtPoint_ = 0;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> delayChanges_;
  bool begun_ = false;  // the step was begun and waits for the friend's keys
  std::string notice_;
  std::int64_t heldFromUs_ = 0;
  std::uint32_t lastMs_ = 0;
  bool finished_ = false;
};

}  // namespace net
