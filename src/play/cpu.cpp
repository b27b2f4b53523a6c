// The computer player's turn: chase the human, or drive to the hoop with the ball and shoot once the
// shot budget is spent; and the rule that sets a fresh budget.
#include "play/cpu.h"

#include <cstdlib>

#include "gfx/sprites.h"
#include "input/keyboard.h"
#include "machine/graph.h"
#include "machine/numbers.h"
#include "machine/random.h"
#include "play/court_geometry.h"
#include "play/shot.h"
#include "state/match_state.h"

void CpuTurn() {
  auto& m = MatchState;
  EraseSprite(m.CpuX, m.CpuY, m.CpuUnder);
  m.CpuPose = 2;
  if (m.BallOwner == 1) {
    m.CpuTargetX = CpuDriveX;
    m.CpuTargetY = FloorTop;
  } else {
    m.CpuTargetX = m.HumanX;
    m.CpuTargetY = m.HumanY;
  }
  m.JustReset = 0;

  // The decision uses the step drawn in the previous tick.
  if (m.CpuShotBudget < m.CpuStep && m.BallOwner == 1) {
    ShootBall(m.CpuX, m.CpuY);
    ClearKeyHits();
    return;
  }

  m.CpuStep = I16(m.Speed - RandomBelow(static_cast<std::uint16_t>(m.CpuSkill)));
  const bool holding = m.BallOwner == 1;

  // One horizontal step at most, never past the target's x.
  if (m.CpuX < I16(m.CpuTargetX - m.CpuStep) && m.CpuX < GetMaxX()) {
    m.CpuX = I16(m.CpuX + m.CpuStep);
    if (holding) m.CpuShotBudget = I16(m.CpuShotBudget - m.CpuStep);
  }
  if (m.CpuX > I16(m.CpuTargetX + m.CpuStep) && m.CpuX > 0) {
    m.CpuX = I16(m.CpuX - m.CpuStep);
    if (holding) m.CpuShotBudget = I16(m.CpuShotBudget - m.CpuStep);
  }

  // No dead zone: just below the target row the up-step is taken straight back, and still charged.
  if (m.CpuY > m.CpuTargetY && m.CpuY > FloorTop) {
    m.CpuY = I16(m.CpuY - m.CpuStep);
    if (holding) m.CpuShotBudget = I16(m.CpuShotBudget - m.CpuStep);
  }
  if (m.CpuY < m.CpuTargetY && m.CpuY < GetMaxY()) {
    m.CpuY = I16(m.CpuY + m.CpuStep);
    m.CpuPose = 1;
  }
  if (m.CpuY == m.CpuTargetY) m.CpuPose = 1;

  if (holding) {
    m.BallOffsetX = m.HumanX < m.CpuX ? I16(m.Speed + 32) : I16(-(m.Speed + 18));
  }
}

void SetCpuShotBudget() {
  auto& m = MatchState;
  // A second player on the computer's side shoots when he likes: no budget, and no draws for one.
  if (m.TwoPlayers != 0) return;
  // Two draws in this order: the vertical distance first, then the horizontal one.
  const std::uint16_t a = RandomBelow(static_cast<std::uint16_t>(std::abs(m.CpuY - FloorTop)));
  const std::uint16_t b = RandomBelow(static_cast<std::uint16_t>(std::abs(m.CpuX - CpuBudgetCentreX)));
  m.CpuShotBudget = I16(a + b);
  if (I16(m.HumanScore - m.CpuScore) > 5) m.CpuShotBudget = I16(m.CpuShotBudget / 2);
}
