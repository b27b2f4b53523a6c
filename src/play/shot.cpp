// The shot flight: a stepped straight line from the shooter's corner toward the hoop, in 2-pixel
// moves computed with integers only; then the outcome.
#include "play/shot.h"

#include <cstdlib>

#include "gfx/sprites.h"
#include "machine/clock.h"
#include "machine/graph.h"
#include "machine/numbers.h"
#include "play/court_geometry.h"
#include "play/outcome.h"
#include "state/match_state.h"

namespace {
// Sideways moves aim at the hoop's line (HoopLineX); an odd x settles there, an even one swings across it.
std::int16_t TowardHoop(std::int16_t x) {
  if (x < HoopLineX) return I16(x + 2);
  if (x > HoopLineX) return I16(x - 2);
  return x;
}

// One flight; with draw false nothing is drawn and no time passes, so tests can trace the path.
FlightResult Fly(std::int16_t x, std::int16_t y, bool draw) {
  const FlightPlan plan = PlanFlight(x, y);
  if (draw) DrawBall(x, y);
  int steps = 0;
  std::int16_t phase = 0;
  // Counts one more on the phase; true when this count makes the extra move.
  auto extra = [&]() {
    if (phase == plan.Period) {
      phase = 1;
      return true;
    }
    phase = I16(phase + 1);
    return false;
  };
  for (int block = 1; block <= plan.Blocks; ++block) {
    for (int s = 1; s <= plan.BlockLength; ++s) {
      if (draw) {
        Wait(13);
        EraseBall(x, y);
      }
      if (plan.Steep) {
        if (extra()) y = I16(y - 2);
        y = I16(y - 2);
      } else {
        if (extra()) x = TowardHoop(x);
        x = TowardHoop(x);
      }
      ++steps;
      if (draw && s != plan.BlockLength) DrawBall(x, y);
    }
    if (plan.Steep) {
      x = TowardHoop(x);
    } else {
      if (extra()) x = TowardHoop(x);
      y = I16(y - 2);
    }
    if (draw) DrawBall(x, y);
  }
  return {x, y, steps};
}
}  // namespace

FlightPlan PlanFlight(std::int16_t x, std::int16_t y) {
  FlightPlan plan{};
  plan.Dx = I16(std::abs(FlightAimX - x));
  plan.Dy = I16(std::abs(y - FlightAimY));
  const int across = plan.Dx + 1;
  plan.Steep = across < plan.Dy;
  if (plan.Steep) {
    plan.Blocks = I16(across / 2);
    plan.BlockLength = I16(plan.Dy / across);
    const int rest = plan.Dy % across;
    plan.Period = rest != 0 ? I16(plan.Dy / rest) : I16(-1);
  } else if (plan.Dy > 0) {
    plan.Blocks = I16(plan.Dy / 2);
    plan.BlockLength = I16(across / plan.Dy);
    const int quotient = across / plan.Dy;
    plan.Period = quotient != 0 ? I16(quotient + 3) : I16(-1);
  } else {
    // A shooter level with the hoop row cannot occur in play; fly nothing rather than divide by zero.
    plan.Blocks = 0;
    plan.BlockLength = 0;
    plan.Period = -1;
  }
  return plan;
}

FlightResult PlotFlight(std::int16_t x, std::int16_t y) { return Fly(x, y, false); }

FlightResult ShootBall(std::int16_t x, std::int16_t y) {
  auto& m = MatchState;
  // The shooter turns to face the hoop, whatever his pose said.
  if (m.BallOwner == 0) {
    DrawSprite(m.HumanX, m.HumanY, m.HumanUnder, m.HumanMask, m.HumanFrame[2]);
  } else {
    DrawSprite(m.CpuX, m.CpuY, m.CpuUnder, m.CpuMask, m.CpuFrame[2]);
  }
  PutImage(m.BallX, m.BallY, m.BallUnder, CopyPut);
  const FlightResult flight = Fly(x, y, true);
  // Judged from where the shooter stands, not from where the ball ended.
  if (m.BallOwner == 0) {
    ResolveShot(m.HumanX, m.HumanY, m.HumanScore, flight);
  } else {
    ResolveShot(m.CpuX, m.CpuY, m.CpuScore, flight);
  }
  return flight;
}
