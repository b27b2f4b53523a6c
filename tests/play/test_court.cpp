// Court set-up: the match part of MatchState reset, the court and scoreboard painted, both players at
// their start spots, the save-unders obtained once, and the tip-off tune on the game clock.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "gfx/screen_picture.h"
#include "gfx/sprites.h"
#include "input/keyboard.h"
#include "machine/clock.h"
#include "machine/graph.h"
#include "machine/host.h"
#include "machine/numbers.h"
#include "machine/random.h"
#include "machine/sound.h"
#include "play/court.h"
#include "state/match_state.h"
#include "support/test_support.h"

namespace {

// No window; remembers every speaker change and lets a test look at the screen at every wait.
class SpeakerHost : public Host {
 public:
  std::vector<std::pair<std::uint32_t, double>>* speaker;
  std::function<void()>* onWait;
  SpeakerHost(std::vector<std::pair<std::uint32_t, double>>* s, std::function<void()>* w) : speaker(s), onWait(w) {}
  bool OpenDisplay(int) override { return true; }
  void CloseDisplay() override {}
  void Advance(std::uint32_t, std::uint32_t) override {
    if (*onWait) (*onWait)();
  }
  void TakeEvents(std::uint32_t, std::vector<HostEvent>&) override {}
  void SetSpeaker(std::uint32_t nowMs, double hz) override { speaker->emplace_back(nowMs, hz); }
  bool QuitRequested() override { return false; }
  void Finish(std::uint32_t) override {}
};

std::vector<std::uint8_t> Page(int page) {
  const std::uint8_t* p = PagePixels(page);
  return {p, p + ScreenWidth * PageRows};
}

int Px(const ImageHandle& img, int c, int r) { return img[static_cast<std::size_t>(4 + c + 32 * r)]; }

// True when the player's frame shows at (x, y): every pixel the mask clears holds the frame's pixel.
bool FigureAt(int x, int y, const ImageHandle& mask, const ImageHandle& frame) {
  for (int r = 0; r < 64; ++r) {
    for (int c = 0; c < 32; ++c) {
      if (Px(mask, c, r) == 0 && GetPixel(I16(x + c), I16(y + r)) != Px(frame, c, r)) return false;
    }
  }
  return true;
}

// The court picture alone, painted on page 1 for comparison.
std::vector<std::uint8_t> PlainCourt() {
  SetActivePage(1);
  LoadScreenPicture("court.scn");
  SetActivePage(0);
  return Page(1);
}

class CourtTest : public ::testing::Test {
 protected:
  std::vector<std::pair<std::uint32_t, double>> speaker;
  std::function<void()> onWait;

  void SetUp() override {
    ASSERT_EQ(chdir(RIMBLAZE_BUILD_DIR), 0);  // the game reads court.scn from its working directory
    // The speaker host sees every speaker change with its time.
    StartWithTestHost(std::make_unique<SpeakerHost>(&speaker, &onWait), 1);
    BuildAllSprites();
    MatchStateRecord& m = MatchState;
    m.Speed = 4;
    m.PlayerName = "ALICE";
    // Leftovers of an earlier match, which set-up must reset or keep.
    m.HumanScore = 17;
    m.CpuScore = 9;
    m.BallOwner = 1;
    m.HumanX = 50;
    m.CpuX = 500;
    m.CpuY = 200;
    m.CpuShotBudget = 77;
    m.CpuStep = 3;
    m.BounceUp = 1;
    m.PushedBack = 1;
    m.GameOver = 1;
    m.FieldGoals[1] = {5, 3};
    m.FieldGoals[2] = {4, 2};
    m.Threes[1] = {2, 1};
    m.Threes[2] = {3, 1};
    m.Steals[1] = 6;
    m.Steals[2] = 8;
    m.JustReset = 1;
    m.BallOffsetX = -22;
    m.HumanPose = 1;
    m.CpuPose = 2;
  }
  void TearDown() override { StopHeadless(); }
};

}  // namespace

// The tune as it is played: two phrases of nine notes, the second ending a fifth higher.
constexpr std::pair<int, int> Tune[18] = {{200, 2}, {200, 1}, {200, 1}, {200, 2}, {200, 1}, {200, 1},
                                          {200, 2}, {250, 2}, {150, 4}, {200, 2}, {200, 1}, {200, 1},
                                          {200, 2}, {200, 1}, {200, 1}, {200, 2}, {250, 2}, {300, 4}};

TEST(TipOffTune, HoldsTheEighteenNotesInPlayingOrder) {
  for (std::size_t i = 0; i < 18; ++i) {
    EXPECT_EQ(TipOffTune[i].Hz, Tune[i].first) << "note " << i + 1;
    EXPECT_EQ(TipOffTune[i].Units, Tune[i].second) << "note " << i + 1;
  }
}

TEST_F(CourtTest, ResetsTheMatchPartAndKeepsTheRest) {
  MatchState.SoundOn = 0;
  SetUpCourt();
  const MatchStateRecord& m = MatchState;
  EXPECT_EQ(m.BallOwner, 0);
  EXPECT_EQ(m.CpuStep, 4);
  EXPECT_EQ(m.CpuShotBudget, 4);
  EXPECT_EQ(m.HumanScore, 0);
  EXPECT_EQ(m.CpuScore, 0);
  EXPECT_EQ(m.HumanX, 219);
  EXPECT_EQ(m.HumanY, 415);
  EXPECT_EQ(m.CpuX, 409);
  EXPECT_EQ(m.CpuY, 415);
  EXPECT_EQ(m.BallX, 271);
  EXPECT_EQ(m.BallY, 447);
  EXPECT_EQ(m.CpuTargetX, 219);
  EXPECT_EQ(m.CpuTargetY, 415);
  EXPECT_EQ(m.BounceUp, 0);
  EXPECT_EQ(m.PushedBack, 0);
  EXPECT_EQ(m.GameOver, 0);
  for (int s = 1; s <= 2; ++s) {
    EXPECT_EQ(m.FieldGoals[s].Attempts + m.FieldGoals[s].Made + m.Threes[s].Attempts + m.Threes[s].Made, 0);
    EXPECT_EQ(m.Steals[s], 0);
  }
  EXPECT_EQ(m.JustReset, 1);
  EXPECT_EQ(m.BallOffsetX, -22);
  EXPECT_EQ(m.HumanPose, 1);
  EXPECT_EQ(m.CpuPose, 2);
  EXPECT_EQ(m.HumanUnder.size(), ImageSize(0, 0, 31, 63));
  EXPECT_EQ(m.CpuUnder.size(), ImageSize(0, 0, 31, 63));
  EXPECT_EQ(m.BallUnder.size(), ImageSize(0, 0, 19, 19));
  // With the sound off the players appear at once.
  EXPECT_EQ(GameClockMs(), 0u);
  EXPECT_TRUE(speaker.empty());
}

TEST_F(CourtTest, PaintsCourtScoreboardAndBothPlayers) {
  MatchState.SoundOn = 0;
  SetUpCourt();
  const MatchStateRecord& m = MatchState;
  EXPECT_EQ(VisualPage(), 0);
  EXPECT_EQ(ActivePage(), 0);
  EXPECT_TRUE(FigureAt(219, 415, m.HumanMask, m.HumanFrame[2])) << "the human, seen from behind";
  EXPECT_TRUE(FigureAt(409, 415, m.CpuMask, m.CpuFrame[1])) << "the computer, seen from the front";
  const std::vector<std::uint8_t> court = PlainCourt();
  const std::vector<std::uint8_t> shown = Page(0);

  // The save-unders hold the court without any figure: pasting them back gives the plain court.
  PutImage(219, 415, m.HumanUnder, CopyPut);
  PutImage(409, 415, m.CpuUnder, CopyPut);
  PutImage(271, 447, m.BallUnder, CopyPut);
  const std::vector<std::uint8_t> cleared = Page(0);

  // Every difference from the plain court lies in a scoreboard text of the right colour.
  struct Area {
    int x1, y1, x2, y2, colour;
    int seen;
  };
  Area areas[] = {{61, 0, 200, 24, 10, 0},     // the name
                  {525, 0, 600, 24, 12, 0},    // "CPU"
                  {62, 25, 110, 50, 0, 0},     // the human's "0"
                  {524, 25, 575, 50, 0, 0},    // the computer's "0"
                  {20, 440, 70, 475, 15, 0}};  // "00"
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const std::size_t i = static_cast<std::size_t>(y * 640 + x);
      if (cleared[i] == court[i]) continue;
      bool explained = false;
      for (Area& a : areas) {
        if (x >= a.x1 && x <= a.x2 && y >= a.y1 && y <= a.y2 && cleared[i] == a.colour) {
          explained = true;
          ++a.seen;
        }
      }
      ASSERT_TRUE(explained) << "unexpected pixel " << int(cleared[i]) << " at " << x << "," << y;
    }
  }
  for (const Area& a : areas) EXPECT_GT(a.seen, 10) << "text near " << a.x1 << "," << a.y1;
  // The ball is not drawn yet: the court shows under its first spot.
  for (int y = 447; y < 467; ++y) {
    for (int x = 271; x < 291; ++x)
      EXPECT_EQ(shown[static_cast<std::size_t>(y * 640 + x)], court[static_cast<std::size_t>(y * 640 + x)]);
  }
}

TEST_F(CourtTest, EmptyNameLeavesItsPlaceBlankAndLongNameIsDrawnWhole) {
  MatchState.SoundOn = 0;
  MatchState.PlayerName = "";
  SetUpCourt();
  const std::vector<std::uint8_t> court = PlainCourt();
  for (int y = 0; y < 25; ++y) {
    for (int x = 0; x < 300; ++x) {
      EXPECT_EQ(GetPixel(I16(x), I16(y)), court[static_cast<std::size_t>(y * 640 + x)]) << x << "," << y;
    }
  }
  MatchState.PlayerName = std::string(40, 'W');
  SetUpCourt();
  int rightmost = 0;
  for (int y = 0; y < 25; ++y) {
    for (int x = 0; x < 520; ++x) {
      if (GetPixel(I16(x), I16(y)) == 10 && court[static_cast<std::size_t>(y * 640 + x)] != 10)
        rightmost = std::max(rightmost, x);
    }
  }
  EXPECT_GT(rightmost, 400) << "a long name is not shortened";
}

TEST_F(CourtTest, SecondMatchReusesTheSaveUnders) {
  MatchState.SoundOn = 0;
  SetUpCourt();
  const std::uint8_t* human = MatchState.HumanUnder.data();
  const std::uint8_t* cpu = MatchState.CpuUnder.data();
  const std::uint8_t* ball = MatchState.BallUnder.data();
  SetUpCourt();
  EXPECT_EQ(MatchState.HumanUnder.data(), human);
  EXPECT_EQ(MatchState.CpuUnder.data(), cpu);
  EXPECT_EQ(MatchState.BallUnder.data(), ball);
}

TEST_F(CourtTest, TuneSoundsItsNotesOnTheGameClockBeforeThePlayersAppear) {
  MatchState.SoundOn = 1;
  bool playerSeenDuringTune = false;
  onWait = [&] {
    const MatchStateRecord& m = MatchState;
    if (FigureAt(219, 415, m.HumanMask, m.HumanFrame[2]) || FigureAt(409, 415, m.CpuMask, m.CpuFrame[1])) {
      playerSeenDuringTune = true;
    }
  };
  SetUpCourt();
  onWait = nullptr;
  EXPECT_FALSE(playerSeenDuringTune);
  EXPECT_TRUE(FigureAt(219, 415, MatchState.HumanMask, MatchState.HumanFrame[2]));
  ASSERT_EQ(speaker.size(), 36u);
  std::uint32_t t = 0;
  for (std::size_t i = 0; i < 18; ++i) {
    EXPECT_EQ(speaker[2 * i].first, t) << "note " << i + 1;
    // The timer divides 1193181 Hz by a whole number, so the note sounds a little off its nominal Hz.
    EXPECT_NEAR(speaker[2 * i].second, Tune[i].first, 0.5) << "note " << i + 1;
    t += static_cast<std::uint32_t>(Tune[i].second) * 130u;
    EXPECT_EQ(speaker[2 * i + 1].first, t) << "silence after note " << i + 1;
    EXPECT_EQ(speaker[2 * i + 1].second, 0.0);
  }
  EXPECT_EQ(t, 4160u);
  EXPECT_EQ(GameClockMs(), 4160u);
  EXPECT_EQ(SpeakerHz(), 0.0);
}

TEST_F(CourtTest, DrawScoreboardShowsTheCurrentScoresWhereAnEraseRemovesThem) {
  MatchState.SoundOn = 0;
  SetUpCourt();
  MatchState.HumanScore = 17;
  MatchState.CpuScore = 202;
  LoadScreenPicture("court.scn");
  DrawScoreboard();
  // Drawing the scores again in the panel colours leaves the panels as the picture has them.
  SetUserCharSize(5, 6, 5, 6);
  SetTextStyle(3, 0, 0);
  SetTextJustify(0, 1);
  std::vector<std::uint8_t> drawn = Page(0);
  SetColor(10);
  OutTextXY(62, 37, "17");
  SetColor(12);
  OutTextXY(524, 37, "202");
  const std::vector<std::uint8_t> court = PlainCourt();
  int changed = 0;
  for (int y = 25; y <= 50; ++y) {
    for (int x = 0; x < 640; ++x) {
      const std::size_t i = static_cast<std::size_t>(y * 640 + x);
      EXPECT_EQ(GetPixel(I16(x), I16(y)), court[i]) << x << "," << y;
      changed += drawn[i] != court[i] ? 1 : 0;
    }
  }
  EXPECT_GT(changed, 30) << "the scores were drawn";
}

TEST(CourtEsc, KeysHitDuringTheTuneDoNotCount) {
  ASSERT_EQ(chdir(RIMBLAZE_BUILD_DIR), 0);
  StartHeadless("1000 tap Esc\n2000 tap Enter\n");
  InstallKeyboard();
  BuildAllSprites();
  MatchState.Speed = 2;
  MatchState.SoundOn = 1;
  KeyHit[ScanLeft] = 1;  // a key hit on the title screen
  SetUpCourt();
  EXPECT_EQ(GameClockMs(), 4160u);
  EXPECT_EQ(KeyHit[ScanEsc], 0);
  EXPECT_EQ(KeyHit[ScanEnter], 0);
  EXPECT_EQ(KeyHit[ScanLeft], 0);
  EXPECT_EQ(KeyDown[ScanEsc], 0);
  StopHeadless();
}

TEST_F(CourtTest, OnTheShorterScreenBothPlayersStartHigher) {
  SetGraphMode(ModeEgaHi);
  BuildAllSprites();
  MatchState.SoundOn = 0;
  SetUpCourt();
  const MatchStateRecord& m = MatchState;
  EXPECT_EQ(GetMaxY(), 349);
  EXPECT_EQ(m.HumanY, 285);
  EXPECT_EQ(m.CpuY, 285);
  EXPECT_EQ(m.BallY, 317);
  EXPECT_TRUE(FigureAt(219, 285, m.HumanMask, m.HumanFrame[2]));
  EXPECT_TRUE(FigureAt(409, 285, m.CpuMask, m.CpuFrame[1]));
}
