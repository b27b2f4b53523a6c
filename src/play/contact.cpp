// Contact and steals: when the players touch, the one without the ball takes it, and one of them
// slides away with rising beeps so that they stand apart again.
#include "play/contact.h"

#include "gfx/sprites.h"
#include "input/keyboard.h"
#include "machine/clock.h"
#include "machine/graph.h"
#include "machine/numbers.h"
#include "machine/sound.h"
#include "play/court_geometry.h"
#include "play/cpu.h"
#include "state/match_state.h"
#include "state/trace.h"

namespace {
// The frame a player's pose selects; a pose not yet set by a turn shows the back view
// rather than reading outside the two frames.
const ImageHandle& FrameOf(const OneBased<ImageHandle, 2>& frames, std::uint8_t pose) {
  return frames[pose == 1 ? 1 : 2];
}

// The push corridor, Speed pixels narrower on each side than the human's own area.
std::int16_t PushLow() { return I16(FloorLeft + 2 * MatchState.Speed); }
std::int16_t PushHigh() { return I16(FloorRight() - 2 * MatchState.Speed); }

// The computer jumps 2 * Speed at once, silently, when the human cannot slide toward the wall.
void HopCpu(int direction) {
  auto& m = MatchState;
  EraseSprite(m.CpuX, m.CpuY, m.CpuUnder);
  m.CpuX = I16(m.CpuX + direction * 2 * m.Speed);
  DrawSprite(m.CpuX, m.CpuY, m.CpuUnder, m.CpuMask, FrameOf(m.CpuFrame, m.CpuPose));
}

void PushCpu(PushDirection direction) {
  auto& m = MatchState;
  PushBack(m.CpuX, m.CpuY, m.CpuUnder, m.CpuMask, FrameOf(m.CpuFrame, m.CpuPose), direction);
}

void PushHuman(PushDirection direction) {
  auto& m = MatchState;
  PushBack(m.HumanX, m.HumanY, m.HumanUnder, m.HumanMask, FrameOf(m.HumanFrame, m.HumanPose), direction);
}
}  // namespace

bool PlayersTouch() {
  const auto& m = MatchState;
  const bool cpuHolds = m.BallOwner == 1;
  const int r = cpuHolds ? m.CpuStep : m.Speed;
  const int o = cpuHolds ? 2 : 0;
  return m.HumanX > I16(m.CpuX - 27 - 2 * r - o) && m.HumanX < I16(m.CpuX + 27 + 2 * r + o) &&
         m.HumanY > I16(m.CpuY - 65 - 2 * r - o) && m.HumanY < I16(m.CpuY + 65);
}

void CheckContact() {
  auto& m = MatchState;
  if (!PlayersTouch()) return;
  if (m.BallOwner == 0) {
    SeparatePlayers(1);
    SetCpuShotBudget();  // from where the computer stands after the separation
    m.BallOwner = 1;
    m.Steals[SideCpu] = I16(m.Steals[SideCpu] + 1);
    TraceSteal(SideCpu);
  } else {
    SeparatePlayers(0);
    m.BallOwner = 0;
    m.Steals[SideHuman] = I16(m.Steals[SideHuman] + 1);
    TraceSteal(SideHuman);
  }
}

void SeparatePlayers(std::uint8_t newOwner) {
  auto& m = MatchState;
  // The ball stays off the screen until the dribble draws it beside its new owner.
  PutImage(m.BallX, m.BallY, m.BallUnder, CopyPut);
  if (newOwner == 0) {
    PushCpu(m.HumanX < m.CpuX ? PushDirection::Right : PushDirection::Left);
  } else if (m.CpuX < m.HumanX) {
    if (m.HumanX <= PushHigh()) {
      PushHuman(PushDirection::Right);
    } else {
      HopCpu(-1);
    }
  } else if (m.HumanX >= PushLow()) {
    PushHuman(PushDirection::Left);
  } else {
    HopCpu(+1);
  }
  ClearKeyHits();  // a shoot press made during the push is dropped
}

void PushBack(std::int16_t& x, std::int16_t& y, ImageHandle& under, const ImageHandle& mask, const ImageHandle& frame,
              PushDirection direction) {
  auto& m = MatchState;
  m.PushedBack = 1;
  const int delta = direction == PushDirection::Right ? 4 : -4;
  for (int i = 1; i <= 10; ++i) {
    // Both ends are tested before every step, whichever way the slide goes.
    if (x < PushLow() || x > PushHigh()) break;
    EraseSprite(x, y, under);
    x = I16(x + delta);
    DrawSprite(x, y, under, mask, frame);
    if (m.SoundOn != 0) Tone(static_cast<std::uint16_t>(100 * i + 100));
    Wait(45);
    if (m.SoundOn != 0) Silence();
  }
}
