// Hosts and a match driver for the match tests, the soak and the benchmark: a quiet host that records
// what the game did with time and the speaker, a scripted player, and a random-key player.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "gfx/sprites.h"
#include "input/keyboard.h"
#include "machine/clock.h"
#include "machine/graph.h"
#include "machine/host.h"
#include "machine/random.h"
#include "machine/sound.h"
#include "play/contact.h"
#include "play/court.h"
#include "play/cpu.h"
#include "play/dribble.h"
#include "play/human.h"
#include "shell/game.h"
#include "state/match_state.h"
#include "state/trace.h"
#include "support/test_support.h"

// No window, no device; remembers every wait (with the ball's y at its start) and every speaker change.
class QuietHost : public Host {
 public:
  struct WaitSeen {
    std::uint32_t from, until;
    std::int16_t ballY;
  };
  std::vector<WaitSeen> waits;
  std::vector<std::pair<std::uint32_t, double>> speaker;
  bool record = true;
  // Called at the start of every wait, to look at the screen while the game pauses.
  std::function<void(std::uint32_t from, std::uint32_t until)> onWait;

  bool OpenDisplay(int) override { return true; }
  void CloseDisplay() override {}
  void Advance(std::uint32_t nowMs, std::uint32_t untilMs) override {
    if (record) waits.push_back({nowMs, untilMs, MatchState.BallY});
    if (onWait) onWait(nowMs, untilMs);
  }
  void TakeEvents(std::uint32_t nowMs, std::vector<HostEvent>& out) override { Keys(nowMs, out); }
  void SetSpeaker(std::uint32_t nowMs, double hz) override {
    if (record) speaker.emplace_back(nowMs, hz);
  }
  bool QuitRequested() override { return false; }
  void Finish(std::uint32_t) override {}

 protected:
  // Players override this to press and release keys.
  virtual void Keys(std::uint32_t, std::vector<HostEvent>&) {}

  // Brings one key to the wanted state, sending its make or break code when it changes.
  void Want(std::uint8_t code, bool down, std::vector<HostEvent>& out) {
    if ((held_[code] != 0) == down) return;
    held_[code] = down ? 1 : 0;
    HostEvent e;
    e.kind = down ? HostEvent::Kind::Make : HostEvent::Kind::Break;
    e.code = code;
    e.extended = code == ScanUp || code == ScanDown || code == ScanLeft || code == ScanRight;
    out.push_back(e);
  }
  // At the end screens: Enter for the statistics, then Space to leave them, both held.
  bool EndScreens(std::vector<HostEvent>& out) {
    if (MatchState.GameOver == 0) return false;
    for (std::uint8_t k : {ScanUp, ScanDown, ScanLeft, ScanRight, ScanCtrl}) Want(k, false, out);
    Want(ScanEnter, true, out);
    Want(ScanCodeOf(' '), true, out);
    return true;
  }

 private:
  std::uint8_t held_[128] = {};
};

// A player who runs at the ball carrier on defence and, holding the ball, runs up to the hoop and shoots.
class ScriptedPlayerHost : public QuietHost {
 public:
  ScriptedPlayerHost() { record = false; }

 protected:
  void Keys(std::uint32_t nowMs, std::vector<HostEvent>& out) override {
    if (EndScreens(out)) return;
    const auto& m = MatchState;
    int goalX = m.CpuX, goalY = m.CpuY;
    if (m.BallOwner == 0) {
      goalX = 290;
      goalY = 200;
    }
    Want(ScanLeft, m.HumanX > goalX + 6, out);
    Want(ScanRight, m.HumanX < goalX - 6, out);
    Want(ScanUp, m.HumanY > goalY + 6, out);
    Want(ScanDown, m.HumanY < goalY - 6, out);
    // A tap of Enter once he is near the hoop, or when the computer closes in on him.
    const bool pressed = std::abs(m.HumanX - m.CpuX) < 80 && std::abs(m.HumanY - m.CpuY) < 100;
    const bool shoot = m.BallOwner == 0 && (m.HumanY <= 230 || pressed) && nowMs - lastTap_ >= 80;
    if (shoot) lastTap_ = nowMs;
    Want(ScanEnter, shoot, out);
  }

 private:
  std::uint32_t lastTap_ = 0;
};

// A player who presses and releases the match keys at random moments, from its own stream, so the
// game's random stream stays the game's.
class RandomKeyHost : public QuietHost {
 public:
  // twoPlayers: the second player's keys are pressed at random too.
  explicit RandomKeyHost(std::uint32_t seed, bool twoPlayers = false) : rng_(seed), twoPlayers_(twoPlayers) {
    record = false;
  }

 protected:
  void Keys(std::uint32_t nowMs, std::vector<HostEvent>& out) override {
    if (EndScreens(out)) return;
    static constexpr std::uint8_t kKeys[] = {ScanUp, ScanDown, ScanLeft, ScanRight, ScanEnter,    ScanCtrl,
                                             ScanW,  ScanA,    ScanS,    ScanD,     ScanLeftShift};
    while (nowMs >= next_) {
      const std::uint8_t key = kKeys[rng_() % (twoPlayers_ ? 11 : 6)];
      Want(key, rng_() % 2 == 0, out);
      next_ += static_cast<std::uint32_t>(5 + rng_() % 300);
    }
  }

 private:
  std::mt19937 rng_;
  bool twoPlayers_;
  std::uint32_t next_ = 0;
};

// Enters the 640x480 mode with the given host and seed, the match state at zero and the sprites built.
inline void StartWithHost(std::unique_ptr<Host> host, std::uint32_t seed) {
  StartWithTestHost(std::move(host), seed);
  BuildAllSprites();
  InstallKeyboard();
}

// Leaves graphics mode, removes the keyboard hook and drops the host.
inline void StopWithHost() {
  Silence();
  CloseGraph();
  if (KeyboardInstalled()) RemoveKeyboard();
  SetHost(nullptr);
}

// The six settings of one match, as the title screen would leave them.
struct MatchSettings {
  std::int16_t playTo = 21, speed = 4, skill = 2;
  std::uint8_t outs = 0, sound = 1;
  bool twoPlayers = false;  // a second human on the computer's side (named "SECOND")
};

// Plays one whole match from the court set-up to the end screens with the given player, writing the
// trace to tracePath (none when empty). Returns the number of ticks, or -1 when maxTicks ran out first.
inline long PlayMatch(std::unique_ptr<Host> host, std::uint32_t seed, const MatchSettings& s,
                      const std::string& tracePath, long maxTicks = 200000) {
  StartWithHost(std::move(host), seed);
  auto& m = MatchState;
  m.PlayTo = s.playTo;
  m.Speed = s.speed;
  m.CpuSkill = s.skill;
  m.WinnersOuts = s.outs;
  m.SoundOn = s.sound;
  m.PlayerName = "PLAYER";
  m.TwoPlayers = s.twoPlayers ? 1 : 0;
  m.SecondName = s.twoPlayers ? "SECOND" : "";
  SetUpCourt();
  if (!tracePath.empty()) TraceOpen(tracePath);
  TraceMatchStart();
  long ticks = 0;
  // The game's own match loop, one tick at a time, so that a match that never ends can be stopped.
  while (RunOneTick()) {
    if (++ticks > maxTicks) {
      ticks = -1;
      break;
    }
  }
  TraceClose();
  StopWithHost();
  return ticks;
}
