// The human player's turn: arrows move him one step per axis, Enter or Ctrl shoots while he holds the ball.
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
// The six keys as they stood when the turn began, so that a key changing during the turn
// cannot move or shoot the human without his old image having been erased.
struct HumanKeys {
  bool enter, ctrl, up, down, left, right;
  bool Any() const { return enter || ctrl || up || down || left || right; }
};

HumanKeys ReadHumanKeys() {
  return {KeyHit[ScanEnter] != 0, KeyHit[ScanCtrl] != 0,  KeyDown[ScanUp] != 0,
          KeyDown[ScanDown] != 0, KeyDown[ScanLeft] != 0, KeyDown[ScanRight] != 0};
}
}  // namespace

bool HumanTurn() {
  auto& m = MatchState;
  const HumanKeys keys = ReadHumanKeys();
  bool result = true;
  m.HumanPose = 2;
  if (keys.Any()) {
    EraseSprite(m.HumanX, m.HumanY, m.HumanUnder);
  } else {
    result = false;
  }
  // Drawn on every call, key or not, so the random stream does not depend on what is held.
  const int step = m.Speed - RandomBelow(2);
  if (keys.up) m.HumanY = I16(m.HumanY - step);
  if (keys.down) {
    m.HumanY = I16(m.HumanY + step);
    if (m.BallOwner == 1) m.HumanPose = 1;  // running back on defence, face the viewer
  }
  if (keys.left) m.HumanX = I16(m.HumanX - step);
  if (keys.right) m.HumanX = I16(m.HumanX + step);

  // The shot leaves from where the step took him, before the bounds pull him back.
  if ((keys.enter || keys.ctrl) && m.BallOwner == 0) {
    ShootBall(m.HumanX, m.HumanY);
    ClearKeyHits();
  }

  const std::int16_t minX = I16(m.Speed + 20);
  const std::int16_t maxX = I16(GetMaxX() - 51 - m.Speed);
  if (m.HumanX < minX) {
    m.HumanX = minX;
  } else if (m.HumanX > maxX) {
    m.HumanX = maxX;
  }
  const std::int16_t maxY = I16(GetMaxY() - 64);
  if (m.HumanY < FloorTop) {
    m.HumanY = FloorTop;
  } else if (m.HumanY > maxY) {
    m.HumanY = maxY;
  }

  // The ball goes on his side away from the computer; on the left when both stand level.
  if (m.BallOwner == 0) {
    m.BallOffsetX = m.CpuX < m.HumanX ? I16(m.Speed + 32) : I16(-(m.Speed + 18));
  }
  return result;
}
