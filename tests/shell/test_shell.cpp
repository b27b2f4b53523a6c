// The game shell in the process: IntToStr, the play-again prompt and the match loop's steps.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <vector>

#include "gfx/screen_picture.h"
#include "gfx/sprites.h"
#include "host/png_capture.h"
#include "input/keyboard.h"
#include "machine/clock.h"
#include "machine/console.h"
#include "machine/graph.h"
#include "machine/numbers.h"
#include "play/court.h"
#include "shell/game.h"
#include "state/match_state.h"
#include "support/test_support.h"

TEST(IntToStr, GivesTheShortestDecimalText) {
  const std::pair<std::int32_t, const char*> cases[] = {
      {0, "0"},
      {-5, "-5"},
      {202, "202"},
      {7, "7"},
      {10, "10"},
      {-10, "-10"},
      {32767, "32767"},
      {-32768, "-32768"},
      {INT32_MAX, "2147483647"},
      {INT32_MIN, "-2147483648"},
  };
  for (const auto& [n, text] : cases) EXPECT_EQ(IntToStr(n), text) << n;
}

namespace {
class PromptTest : public ::testing::Test {
 protected:
  void Start(const std::string& script) {
    StartHeadless(script);
    InstallKeyboard();
  }
  void TearDown() override {
    StopHeadless();
    ClearTypeAhead();
  }
};
}  // namespace

TEST_F(PromptTest, AcceptsEnterAndYesAndNoInEitherCase) {
  const std::pair<const char*, int> cases[] = {
      {"10 tap Enter", 1},
      {"10 tap y", 1},
      {"10 press LeftShift\n20 tap y\n", 1},
      {"10 tap n", 0},
      {"10 press RightShift\n20 tap n\n", 0},
  };
  for (const auto& [script, answer] : cases) {
    Start(script);
    EXPECT_EQ(AskPlayAgain(), answer) << script;
    EXPECT_TRUE(KeyboardInstalled()) << "the hook is back after the prompt";
    StopHeadless();
  }
  Start("");
}

TEST_F(PromptTest, IgnoresEveryOtherKeyIncludingBothHalvesOfAKeyWithoutACharacter) {
  // Up comes as 0 then "H", F11 as 0 then "W", keypad plus as "+": none of them is an answer.
  Start(
      "100 tap Esc\n200 tap q\n300 tap Up\n400 tap Down\n500 tap Left\n600 tap Right\n700 tap F11\n"
      "800 tap PadPlus\n900 tap Space\n1000 tap 1\n1100 tap n\n");
  EXPECT_EQ(AskPlayAgain(), 0);
  EXPECT_EQ(GameClockMs(), 1100u) << "the answer came with the last key, not before";
}

TEST_F(PromptTest, KeysPressedDuringTheMatchAreNotTaken) {
  Start("10 tap y\n60 tap Enter\n500 tap n\n");
  Wait(200);  // y and Enter arrive while the game's hook is in
  EXPECT_EQ(KeyHit[ScanEnter], 1);
  EXPECT_EQ(AskPlayAgain(), 0);
  EXPECT_EQ(GameClockMs(), 500u);
}

TEST_F(PromptTest, ShowsTheQuestionInYellowOnBlackAndClearsTheTablesAfter) {
  Start("10 press Enter\n30 release Enter\n");
  EXPECT_EQ(AskPlayAgain(), 1);
  ASSERT_TRUE(WriteVisiblePng(ArtifactPath("shell_play_again.png")));
  int yellow = 0, other = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const auto p = GetPixel(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
      if (p == 14) {
        ++yellow;
        // Left-justified at x 95 and vertically centred on y 185, 40 pixels high.
        EXPECT_GE(x, 95);
        EXPECT_GE(y, 165);
        EXPECT_LT(y, 206);
      } else if (p != 0) {
        ++other;
      }
    }
  }
  EXPECT_GT(yellow, 1000);
  EXPECT_EQ(other, 0);
  EXPECT_EQ(KeyHit[ScanEnter], 0) << "installing the hook again cleared the tables";
  EXPECT_EQ(KeyDown[ScanEnter], 0);
}

namespace {
// A match ready to play: sprites built, the court set up, the hook in, settings as the title leaves them.
class MatchLoopTest : public ::testing::Test {
 protected:
  void Start(const std::string& script, bool twoPlayers = false) {
    StartHeadless(script);
    BuildAllSprites();
    InstallKeyboard();
    auto& s = MatchState;
    s.TwoPlayers = twoPlayers ? 1 : 0;
    s.PlayTo = 21;
    s.Speed = 4;
    s.CpuSkill = 2;
    s.WinnersOuts = 0;
    s.SoundOn = 0;
    s.PlayerName = "TESTER";
    SetUpCourt();
  }
  void TearDown() override { StopHeadless(); }
};
}  // namespace

TEST_F(MatchLoopTest, EscOrGameOverLeavesBeforeAnyStepRuns) {
  Start("");
  const std::uint32_t before = GameClockMs();
  const auto cpuX = MatchState.CpuX;
  KeyHit[ScanEsc] = 1;
  EXPECT_FALSE(RunOneTick());
  EXPECT_EQ(GameClockMs(), before);
  EXPECT_EQ(MatchState.CpuX, cpuX);
  KeyHit[ScanEsc] = 0;
  MatchState.GameOver = 1;
  EXPECT_FALSE(RunOneTick());
  EXPECT_EQ(GameClockMs(), before);
}

TEST_F(MatchLoopTest, AQuietTickLastsTheDribblesSixWaits) {
  Start("");
  const std::uint32_t before = GameClockMs();
  ASSERT_TRUE(RunOneTick());
  EXPECT_EQ(GameClockMs() - before, 150u) << "six waits of 25 ms and nothing else in a quiet tick";
}

TEST_F(MatchLoopTest, EscPressedDuringATickEndsTheMatchAfterItsDribble) {
  Start("");
  const std::uint32_t setUp = GameClockMs();
  StopHeadless();
  // The same set-up takes the same game time, so the Esc lands inside the first tick's dribble.
  Start("# Esc inside the first dribble\n" + std::to_string(setUp + 60) + " tap Esc\n");
  ASSERT_EQ(GameClockMs(), setUp);
  EXPECT_TRUE(RunOneTick());
  EXPECT_EQ(GameClockMs(), setUp + 150) << "the tick finished its dribble";
  EXPECT_EQ(KeyHit[ScanEsc], 1);
  RunMatchLoop();
  EXPECT_EQ(GameClockMs(), setUp + 150) << "the loop left at once";
  EXPECT_EQ(MatchState.GameOver, 0) << "no end screens after Esc";
}

TEST_F(MatchLoopTest, AWinningScoreBringsTheEndScreensInTheSameTick) {
  Start("");
  const std::uint32_t setUp = GameClockMs();
  StopHeadless();
  // Enter and Space held from the first tick on dismiss both end screens when they come.
  const std::string at = std::to_string(setUp + 1);
  Start(at + " press Enter\n" + at + " press Space\n");
  MatchState.PlayTo = 2;
  MatchState.HumanScore = 2;
  EXPECT_TRUE(RunOneTick());
  EXPECT_EQ(MatchState.GameOver, 1);
  EXPECT_GT(GameClockMs(), setUp + 150 + 1000) << "the game-over screen's waits ran";
  const std::uint32_t after = GameClockMs();
  EXPECT_FALSE(RunOneTick());
  EXPECT_EQ(GameClockMs(), after);
}

namespace {
// The pixels of the active page in the player's 32 x 64 box at (x, y).
std::vector<std::uint8_t> PlayerBox(std::int16_t x, std::int16_t y) {
  std::vector<std::uint8_t> box;
  for (int r = y; r < y + 64; ++r)
    for (int c = x; c < x + 32; ++c) box.push_back(static_cast<std::uint8_t>(GetPixel(I16(c), I16(r))));
  return box;
}
}  // namespace

// The human's own shot restarts play inside his turn: in that same tick he is neither drawn again
// (in his turn's pose, saving himself as the court under him) nor tested for contact.
TEST_F(MatchLoopTest, AfterTheHumansShotHeStandsAtHisRestartPlaceInTheFrontView) {
  Start("");
  auto& s = MatchState;
  s.BallOwner = 0;
  KeyHit[ScanEnter] = 1;  // Enter was pressed before the tick: he shoots where he stands
  const std::int16_t steals = s.Steals[SideCpu];
  ASSERT_TRUE(RunOneTick());
  ASSERT_EQ(s.JustReset, 1) << "the shot restarted play";
  EXPECT_EQ(s.HumanX, s.BallOwner == 0 ? 219 : 409);
  EXPECT_EQ(s.HumanY, GetMaxY() - 64);
  EXPECT_EQ(s.Steals[SideCpu], steals);
  ASSERT_TRUE(WriteVisiblePng(ArtifactPath("match_loop_after_own_shot.png")));
  const std::vector<std::uint8_t> shown = PlayerBox(s.HumanX, s.HumanY);
  const ImageHandle under = s.HumanUnder;

  // What the court alone shows there, and the restart's front view drawn on it.
  LoadScreenPicture("court.scn");
  const std::vector<std::uint8_t> court = PlayerBox(s.HumanX, s.HumanY);
  PutImage(s.HumanX, s.HumanY, under, CopyPut);
  EXPECT_EQ(PlayerBox(s.HumanX, s.HumanY), court) << "his save-under holds the court, not himself";
  ImageHandle scratch;
  DrawSprite(s.HumanX, s.HumanY, scratch, s.HumanMask, s.HumanFrame[1]);
  EXPECT_EQ(PlayerBox(s.HumanX, s.HumanY), shown) << "he shows the restart's front view";
}

namespace {
struct StillThenMovingCase {
  const char* name;
  bool second;       // the second player, on the computer's figure; else the first player
  std::uint8_t key;  // held from the second tick on, away from the other player and the ball
  int direction;     // which way it takes him along x
};

// clang-format off
const StillThenMovingCase kStillThenMoving[] = {
    {"the second player, D", true, ScanD, +1},
    {"the first player, Left", false, ScanLeft, -1},
};
// clang-format on

void PrintTo(const StillThenMovingCase& c, std::ostream* os) { *os << c.name; }

class StillThenMoving : public MatchLoopTest, public ::testing::WithParamInterface<StillThenMovingCase> {};
}  // namespace

// In a match of two a player who stands still for a tick is neither erased nor drawn again (his save-under
// keeps the court under him); when he then runs off, the court comes back where he stood, with no figure of
// him left behind.
TEST_P(StillThenMoving, TheCourtComesBackWhereHeStood) {
  const StillThenMovingCase& c = GetParam();
  Start("", true);
  auto& s = MatchState;
  std::int16_t& x = c.second ? s.CpuX : s.HumanX;
  const std::int16_t& y = c.second ? s.CpuY : s.HumanY;
  const std::int16_t x0 = x, y0 = y;
  const std::vector<std::uint8_t> standing = PlayerBox(x0, y0);
  ASSERT_TRUE(RunOneTick());
  EXPECT_EQ(x, x0) << c.name << ": no key, no step";
  EXPECT_EQ(PlayerBox(x0, y0), standing) << c.name << ": standing still he shows as he stood";
  KeyDown[c.key] = 1;
  // Twelve steps of at least Speed - 1 take him more than his width away.
  for (int tick = 0; tick < 12; ++tick) ASSERT_TRUE(RunOneTick());
  ASSERT_GT(c.direction * (x - x0), 32) << c.name;
  ASSERT_EQ(s.JustReset, 0);
  const std::vector<std::uint8_t> left = PlayerBox(x0, y0);
  const std::vector<std::uint8_t> now = PlayerBox(x, y);
  if (c.second) {
    ASSERT_TRUE(WriteVisiblePng(ArtifactPath("match_loop_second_player_still_then_moving.png")));
  }
  LoadScreenPicture("court.scn");
  EXPECT_EQ(left, PlayerBox(x0, y0)) << c.name << ": a figure of him is left where he stood";
  EXPECT_NE(now, PlayerBox(x, y)) << c.name << ": he is not drawn where he is";
}

INSTANTIATE_TEST_SUITE_P(TwoPlayers, StillThenMoving, ::testing::ValuesIn(kStillThenMoving));
