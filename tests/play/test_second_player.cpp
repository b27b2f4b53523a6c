// The second player of a two-player match, on the computer's figure: his keys, the floor's bounds, the
// ball's side, shots with the first player's outcomes, steals both ways, and keys that move only their owner.
#include <gtest/gtest.h>

#include <vector>

#include "machine/random.h"
#include "play/contact.h"
#include "play/human.h"
#include "play/shot.h"
#include "support/test_match_fixture.h"

namespace {
// Presses a key as the keyboard sends it: a grey key behind E0.
void Press(std::uint8_t code, bool grey = false) {
  if (grey) KeyboardHandler(0xE0);
  KeyboardHandler(code);
}

// What a shot did: the points and which tally counted it.
struct ShotRecord {
  int points, goalAttempts, goalsMade, threeAttempts, threesMade;
  bool operator==(const ShotRecord&) const = default;
};

class SecondPlayerTest : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    MatchState.TwoPlayers = 1;
    MatchState.SecondName = "BIRD";
    InstallKeyboard();  // the tables cleared and fed by KeyboardHandler, as in play
    // The second player's figure stands alone on the screen where the tests put him.
    ClearDevice();
    Place(100, 300, 300, 300);
  }
  void TearDown() override {
    RemoveKeyboard();
    PlayTest::TearDown();
  }
  // One player shoots from (x, y) with his own key on the given seed, the first player leading by lead.
  static ShotRecord ShootFrom(bool second, std::int16_t x, std::int16_t y, std::uint32_t seed, int lead) {
    auto& m = MatchState;
    m.FieldGoals = {};
    m.Threes = {};
    m.HumanScore = I16(lead > 0 ? lead : 0);
    m.CpuScore = I16(lead < 0 ? -lead : 0);
    m.BallOwner = second ? 1 : 0;
    if (second) {
      Place(100, 300, x, y);
      Press(ScanLeftShift);
    } else {
      Place(x, y, 500, 300);
      Press(ScanCtrl, true);
    }
    SeedRandomWith(seed);
    const int before = second ? m.CpuScore : m.HumanScore;
    if (second) {
      SecondPlayerTurn();
    } else {
      HumanTurn();
    }
    EXPECT_EQ(m.JustReset, 1) << "no shot from " << x << "," << y;
    const int side = second ? SideCpu : SideHuman;
    const int after = second ? m.CpuScore : m.HumanScore;
    return {after - before, m.FieldGoals[side].Attempts, m.FieldGoals[side].Made, m.Threes[side].Attempts,
            m.Threes[side].Made};
  }
};

struct MoveCase {
  const char* name;
  bool w, a, s, d;
  std::uint8_t owner;
  int stepsX, stepsY;  // in units of this call's step
  std::uint8_t pose;
  bool erased;
};

// The first player's rules with the sides swapped: he faces the viewer running back while the first
// player has the ball.
const MoveCase kMoves[] = {
    {"none", false, false, false, false, 1, 0, 0, 2, false},
    {"W up", true, false, false, false, 1, 0, -1, 2, true},
    {"S down with the ball", false, false, true, false, 1, 0, 1, 2, true},
    {"S down on defence", false, false, true, false, 0, 0, 1, 1, true},
    {"A left", false, true, false, false, 1, -1, 0, 2, true},
    {"D right", false, false, false, true, 0, 1, 0, 2, true},
    {"W and S on defence", true, false, true, false, 0, 0, 0, 1, true},
    {"A and D", false, true, false, true, 1, 0, 0, 2, true},
    {"W and D diagonal", true, false, false, true, 1, 1, -1, 2, true},
    {"S and A diagonal", false, true, true, false, 1, -1, 1, 2, true},
};

class SecondPlayerMoves : public SecondPlayerTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(SecondPlayerMoves, OneStepPerHeldAxis) {
  const MoveCase& c = GetParam();
  auto& m = MatchState;
  m.BallOwner = c.owner;
  m.CpuPose = 1;
  m.JustReset = 1;
  if (c.w) Press(ScanW);
  if (c.a) Press(ScanA);
  if (c.s) Press(ScanS);
  if (c.d) Press(ScanD);
  const int step = m.Speed - PeekBelow(2, 77);
  const int lit = LitPixels(300, 300, 32, 64);
  ASSERT_GT(lit, 0);
  EXPECT_EQ(SecondPlayerTurn(), c.erased) << c.name;
  EXPECT_EQ(m.CpuX, 300 + c.stepsX * step) << c.name;
  EXPECT_EQ(m.CpuY, 300 + c.stepsY * step) << c.name;
  EXPECT_EQ(m.CpuPose, c.pose) << c.name;
  EXPECT_EQ(m.CpuStep, step) << c.name << ": his step sizes the contact window";
  EXPECT_EQ(m.JustReset, 0) << c.name << ": his turn opens the tick";
  EXPECT_EQ(LitPixels(300, 300, 32, 64), c.erased ? 0 : lit) << c.name;
  // The first player stands where he stood.
  EXPECT_EQ(m.HumanX, 100);
  EXPECT_EQ(m.HumanY, 300);
}

INSTANTIATE_TEST_SUITE_P(Keys, SecondPlayerMoves, ::testing::ValuesIn(kMoves));

// His bounds of the floor are in test_player_bounds.cpp, one table for both players.

// The ball goes on his side away from the first player, on the left when level; only while he holds it.
TEST_F(SecondPlayerTest, BallSide) {
  auto& m = MatchState;
  struct {
    std::uint8_t owner;
    std::int16_t humanX;
    std::int16_t want;
  } rows[] = {{1, 100, 36}, {1, 400, -22}, {1, 300, -22}, {0, 100, 5}};
  for (const auto& r : rows) {
    m.BallOwner = r.owner;
    m.CpuX = 300;
    m.HumanX = r.humanX;
    m.BallOffsetX = 5;
    SecondPlayerTurn();
    EXPECT_EQ(m.BallOffsetX, r.want) << int(r.owner) << " " << r.humanX;
  }
}

// From the same spots on the same random stream both players' shots fly and score alike: the chance
// falling with the distance, threes from the zone. The first player's lead of six changes nothing for the
// second, who has no sure shot while trailing.
TEST_F(SecondPlayerTest, ShotsScoreAsTheFirstPlayersDo) {
  const struct {
    std::int16_t x, y;
  } spots[] = {{300, 164}, {219, 415}, {409, 415}, {40, 200}, {45, 164}, {300, 300}, {560, 180}, {150, 395}};
  int misses = 0, threes = 0;
  for (const auto& spot : spots) {
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
      for (int lead : {0, 6}) {
        const ShotRecord first = ShootFrom(false, spot.x, spot.y, seed, lead);
        const ShotRecord second = ShootFrom(true, spot.x, spot.y, seed, lead);
        EXPECT_EQ(first, second) << spot.x << "," << spot.y << " seed " << seed << " lead " << lead;
        misses += second.points == 0 && lead == 6 ? 1 : 0;
        threes += second.points == 3 ? 1 : 0;
      }
    }
  }
  EXPECT_GT(misses, 0) << "trailing by six, the second player never missed";
  EXPECT_GT(threes, 0);
}

// Contact takes the ball both ways, as between the human and the computer, and no shot budget is drawn.
TEST_F(SecondPlayerTest, StealsBothWays) {
  auto& m = MatchState;
  struct {
    std::uint8_t owner;
    int thief;
  } rows[] = {{0, SideCpu}, {1, SideHuman}};
  for (const auto& r : rows) {
    m.Steals = {};
    m.BallOwner = r.owner;
    m.CpuShotBudget = 77;
    Place(200, 300, 230, 300);
    ASSERT_TRUE(PlayersTouch());
    const std::uint32_t stream = RandomState();
    CheckContact();
    EXPECT_EQ(m.BallOwner, r.owner == 0 ? 1 : 0);
    EXPECT_EQ(m.Steals[r.thief], 1);
    EXPECT_EQ(m.Steals[r.thief == SideCpu ? SideHuman : SideCpu], 0);
    EXPECT_EQ(m.CpuShotBudget, 77);
    EXPECT_EQ(RandomState(), stream) << "a budget was drawn for the second player";
    EXPECT_FALSE(PlayersTouch()) << "they were moved apart";
  }
}

struct OwnKeyCase {
  const char* name;
  std::uint8_t code;
  bool grey, hit;  // hit: a shoot key, pressed and let go
  bool movesFirst, movesSecond;
};

// Each key belongs to one player at most; the left Ctrl, under the second player's hand, to neither.
const OwnKeyCase kOwnKeys[] = {
    {"Up", ScanUp, true, false, true, false},
    {"Down", ScanDown, true, false, true, false},
    {"Left", ScanLeft, true, false, true, false},
    {"Right", ScanRight, true, false, true, false},
    {"Enter", ScanEnter, false, true, true, false},
    {"right Ctrl", ScanCtrl, true, true, true, false},
    {"W", ScanW, false, false, false, true},
    {"A", ScanA, false, false, false, true},
    {"S", ScanS, false, false, false, true},
    {"D", ScanD, false, false, false, true},
    {"left Shift", ScanLeftShift, false, true, false, true},
    {"left Ctrl", ScanCtrl, false, true, false, false},
    {"the shift a keyboard fakes behind E0", ScanLeftShift, true, true, false, false},
};

class OwnKeys : public SecondPlayerTest, public ::testing::WithParamInterface<OwnKeyCase> {};

// Each player holding the ball, so that a shoot key would shoot.
TEST_P(OwnKeys, MoveOnlyTheirOwner) {
  const OwnKeyCase& c = GetParam();
  auto& m = MatchState;
  for (const std::uint8_t owner : {std::uint8_t{0}, std::uint8_t{1}}) {
    SCOPED_TRACE(std::string(c.name) + (owner == 0 ? ", the first holding" : ", the second holding"));
    m.BallOwner = owner;
    m.JustReset = 0;
    Place(100, 300, 400, 300);
    InstallKeyboard();
    Press(c.code, c.grey);
    if (c.hit) {
      if (c.grey) KeyboardHandler(0xE0);
      KeyboardHandler(static_cast<std::uint8_t>(c.code | 0x80));
    }
    const bool second = SecondPlayerTurn();
    const bool secondShot = m.JustReset == 1;
    const bool secondMoved = second && (m.CpuX != 400 || m.CpuY != 300 || secondShot);
    EXPECT_EQ(second, c.movesSecond);
    if (secondShot) {
      EXPECT_EQ(owner, 1);
      continue;  // both stand at their restart spots
    }
    const bool first = HumanTurn();
    const bool firstShot = m.JustReset == 1;
    EXPECT_EQ(first, c.movesFirst);
    if (firstShot) {
      EXPECT_EQ(owner, 0);
    }
    if (!c.movesSecond) {
      EXPECT_FALSE(secondMoved);
    }
    if (!c.movesFirst && !firstShot) {
      EXPECT_EQ(m.HumanX, 100);
      EXPECT_EQ(m.HumanY, 300);
    }
    // A shoot key shoots for its owner holding the ball, and only then.
    if (c.hit) {
      EXPECT_EQ(firstShot, c.movesFirst && owner == 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, OwnKeys, ::testing::ValuesIn(kOwnKeys));

// Alone against the computer the left Ctrl still shoots, as it always did.
TEST_F(PlayTest, LeftCtrlShootsForTheHumanAlone) {
  auto& m = MatchState;
  ASSERT_EQ(m.TwoPlayers, 0);
  m.BallOwner = 0;
  Place(300, 300, 100, 300);
  InstallKeyboard();
  KeyboardHandler(ScanCtrl);
  EXPECT_TRUE(HumanTurn());
  EXPECT_EQ(m.JustReset, 1);
  RemoveKeyboard();
}
}  // namespace
