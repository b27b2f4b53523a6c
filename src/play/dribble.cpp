// The dribble: half a bounce beside the holder in every tick; its six waits pace the game.
#include "play/dribble.h"

#include "gfx/sprites.h"
#include "machine/clock.h"
#include "machine/numbers.h"
#include "state/match_state.h"

void DribbleBall(std::int16_t& x, std::int16_t& y) {
  auto& m = MatchState;
  // After a shot or a push-back the ball is already off the screen (and the court may be repainted).
  if (m.JustReset == 0 && m.PushedBack == 0) EraseBall(x, y);
  m.PushedBack = 0;
  const bool cpuHolds = m.BallOwner == 1;
  const std::int16_t holderX = cpuHolds ? m.CpuX : m.HumanX;
  const std::int16_t holderY = cpuHolds ? m.CpuY : m.HumanY;
  const bool up = m.BounceUp != 0;
  x = I16(holderX + m.BallOffsetX);
  y = I16(holderY + (up ? 45 : 32));
  DrawBall(x, y);
  for (int i = 0; i < 6; ++i) {
    Wait(25);
    EraseBall(x, y);
    y = I16(y + (up ? -2 : 2));
    DrawBall(x, y);
  }
  m.BounceUp = up ? 0 : 1;
}
