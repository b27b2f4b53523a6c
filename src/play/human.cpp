// The human players' turns: the first player runs with the arrows and shoots with Enter or Ctrl; in a
// two-player match the second, on the computer's figure, runs with W A S D and shoots with the left Shift.
// Both run, keep to the floor and dribble by the same rules.
#include "play/human.h"

#include "gfx/sprites.h"
#include "input/keyboard.h"
#include "machine/graph.h"
#include "machine/numbers.h"
#include "machine/random.h"
#include "play/court_geometry.h"
#include "play/shot.h"
#include "state/match_state.h"

namespace {
// A player's five keys as they stood when his turn began, so that a key changing during the turn
// cannot move or shoot him without his old image having been erased.
struct TurnKeys {
  bool shoot, up, down, left, right;
  bool Any() const { return shoot || up || down || left || right; }
};

// Alone against the computer the human shoots with Enter or either Ctrl. With a second player at the
// keyboard the left Ctrl lies under his hand, so only the right Ctrl (and Enter) shoots for the first.
TurnKeys ReadFirstPlayerKeys() {
  const bool ctrl = MatchState.TwoPlayers != 0 ? KeyHitApart[GreyKey + ScanCtrl] != 0 : KeyHit[ScanCtrl] != 0;
  return {KeyHit[ScanEnter] != 0 || ctrl, KeyDown[ScanUp] != 0, KeyDown[ScanDown] != 0, KeyDown[ScanLeft] != 0,
          KeyDown[ScanRight] != 0};
}

// The left Shift as sent alone: the shift a PC keyboard fakes behind E0 around a grey arrow of the
// first player is not the second player's shot.
TurnKeys ReadSecondPlayerKeys() {
  return {KeyHitApart[ScanLeftShift] != 0, KeyDown[ScanW] != 0, KeyDown[ScanS] != 0, KeyDown[ScanA] != 0,
          KeyDown[ScanD] != 0};
}

// One player's turn on (x, y), who holds the ball when BallOwner is owner, away from the other at otherX.
// The other's x is read by reference: after a shot both stand at their restart spots.
struct TurnResult {
  bool erased;
  std::int16_t step;
};
TurnResult RunnerTurn(const TurnKeys& keys, std::int16_t& x, std::int16_t& y, std::uint8_t& pose, ImageHandle& under,
                      std::uint8_t owner, const std::int16_t& otherX) {
  auto& m = MatchState;
  bool erased = true;
  pose = 2;
  if (keys.Any()) {
    EraseSprite(x, y, under);
  } else {
    erased = false;
  }
  // Drawn on every call, key or not, so the random stream does not depend on what is held.
  const int step = m.Speed - RandomBelow(2);
  if (keys.up) y = I16(y - step);
  if (keys.down) {
    y = I16(y + step);
    if (m.BallOwner != owner) pose = 1;  // running back on defence, face the viewer
  }
  if (keys.left) x = I16(x - step);
  if (keys.right) x = I16(x + step);

  // The shot leaves from where the step took him, before the bounds pull him back.
  if (keys.shoot && m.BallOwner == owner) {
    ShootBall(x, y);
    ClearKeyHits();
  }

  const std::int16_t minX = I16(FloorLeft + m.Speed);
  const std::int16_t maxX = I16(FloorRight() - m.Speed);
  if (x < minX) {
    x = minX;
  } else if (x > maxX) {
    x = maxX;
  }
  const std::int16_t maxY = FloorBottom();
  if (y < FloorTop) {
    y = FloorTop;
  } else if (y > maxY) {
    y = maxY;
  }

  // The ball goes on his side away from the other player; on the left when both stand level.
  if (m.BallOwner == owner) {
    m.BallOffsetX = otherX < x ? I16(m.Speed + 32) : I16(-(m.Speed + 18));
  }
  return {erased, I16(step)};
}
}  // namespace

bool HumanTurn() {
  auto& m = MatchState;
  return RunnerTurn(ReadFirstPlayerKeys(), m.HumanX, m.HumanY, m.HumanPose, m.HumanUnder, 0, m.CpuX).erased;
}

bool SecondPlayerTurn() {
  auto& m = MatchState;
  // First in the tick, as the computer's turn is: the restart of the last shot is over.
  m.JustReset = 0;
  const TurnResult turn = RunnerTurn(ReadSecondPlayerKeys(), m.CpuX, m.CpuY, m.CpuPose, m.CpuUnder, 1, m.HumanX);
  // His step, like the computer's, sizes the contact window while he holds the ball.
  m.CpuStep = turn.step;
  return turn.erased;
}
