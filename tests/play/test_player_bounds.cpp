// The floor's bounds for both humans, the first player on his figure and a second one on the
// computer's: holding a run key at each bound keeps him on it, at each speed (Speed + 20 ..
// GetMaxX - 51 - Speed across, 164 .. GetMaxY - 64 down), one table for both.
#include <gtest/gtest.h>

#include <ostream>
#include <tuple>

#include "input/keyboard.h"
#include "play/human.h"
#include "support/test_match_fixture.h"

namespace {
enum class Run { Left, Right, Up, Down };

struct BoundCase {
  std::int16_t speed;
  Run run;
  std::int16_t x, y, wantX, wantY;
};

const BoundCase kBounds[] = {
    {2, Run::Left, 22, 300, 22, 300},    {4, Run::Left, 24, 300, 24, 300},    {6, Run::Left, 26, 300, 26, 300},
    {2, Run::Right, 586, 300, 586, 300}, {4, Run::Right, 584, 300, 584, 300}, {6, Run::Right, 582, 300, 582, 300},
    {4, Run::Up, 300, 164, 300, 164},    {4, Run::Down, 300, 415, 300, 415},  {6, Run::Up, 300, 167, 300, 164},
    {6, Run::Down, 300, 412, 300, 415},
};

void PrintTo(const BoundCase& c, std::ostream* os) {
  *os << "speed " << c.speed << " run " << static_cast<int>(c.run) << " from " << c.x << "," << c.y;
}

// Each player's run keys: the arrows, or W A S D for the second.
std::uint8_t KeyOf(Run run, bool second) {
  switch (run) {
    case Run::Left: return second ? ScanA : ScanLeft;
    case Run::Right: return second ? ScanD : ScanRight;
    case Run::Up: return second ? ScanW : ScanUp;
    case Run::Down: return second ? ScanS : ScanDown;
  }
  return 0;
}

class PlayerBounds : public PlayTest, public ::testing::WithParamInterface<std::tuple<bool, BoundCase>> {};

TEST_P(PlayerBounds, HeldAtTheBoundHeStaysOnIt) {
  const auto& [second, c] = GetParam();
  auto& m = MatchState;
  m.Speed = c.speed;
  if (second) {
    m.TwoPlayers = 1;
    m.SecondName = "BIRD";
    m.BallOwner = 1;
    InstallKeyboard();  // his keys come through the hook, as in play
    ClearDevice();
    Place(100, 200, c.x, c.y);
    KeyboardHandler(KeyOf(c.run, true));
  } else {
    Place(c.x, c.y, 100, 200);
    KeyDown[KeyOf(c.run, false)] = 1;
  }
  for (int tick = 0; tick < 3; ++tick) {
    EXPECT_TRUE(second ? SecondPlayerTurn() : HumanTurn());
    EXPECT_EQ(second ? m.CpuX : m.HumanX, c.wantX);
    EXPECT_EQ(second ? m.CpuY : m.HumanY, c.wantY);
  }
  if (second) RemoveKeyboard();
}

INSTANTIATE_TEST_SUITE_P(Bounds, PlayerBounds, ::testing::Combine(::testing::Bool(), ::testing::ValuesIn(kBounds)));
}  // namespace
