// The end screens: the flash's colours and rising tone, the score, the statistics figures, and the
// two waits that end only on a key seen held.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "input/keyboard.h"
#include "machine/clock.h"
#include "machine/graph.h"
#include "screens/end_screens.h"
#include "state/match_state.h"
#include "support/test_title_support.h"

namespace {

struct PercentCase {
  std::int16_t made, attempts;
  const char* text;
};

// GoogleTest finds PrintTo by the type's namespace, so it has to stay beside PercentCase. A
// failing case then reads as "2 of 3" instead of a dump of bytes.
void PrintTo(const PercentCase& c, std::ostream* os) { *os << c.made << " of " << c.attempts; }

class Percent : public ::testing::TestWithParam<PercentCase> {};

TEST_P(Percent, IsTruncatedOrADashWithoutAttempts) {
  EXPECT_EQ(PercentText(GetParam().made, GetParam().attempts), GetParam().text);
}

// 2 of 3 is 66.67 and must give 66%, so rounding to nearest would fail here. The dash depends on
// the attempts alone: 0 of 5 is still 0%, while 3 of 0 is a dash.
INSTANTIATE_TEST_SUITE_P(Figures, Percent,
                         ::testing::Values(PercentCase{2, 3, "66%"}, PercentCase{0, 5, "0%"}, PercentCase{0, 0, "-"},
                                           PercentCase{1, 3, "33%"}, PercentCase{7, 7, "100%"},
                                           PercentCase{99, 100, "99%"}, PercentCase{3, 0, "-"}));

TEST(GameOverFlash, ColoursFollowTheTable) {
  // Frames count from 1, hence the j - 1 below. Even frames are black, so a colour is always
  // followed by a dark frame.
  const std::int16_t expected[19] = {4, 0, 3, 0, 5, 0, 7, 0, 9, 0, 11, 0, 13, 0, 15, 0, 20, 0, 19};
  for (int j = 1; j <= 19; ++j) EXPECT_EQ(GameOverFlashColour(j), expected[j - 1]) << "frame " << j;
}

// A match that ended 21 to 17, with figures in every row.
void FillFinishedMatch(std::uint8_t soundOn) {
  MatchState.PlayerName = "JORDAN";
  MatchState.HumanScore = 21;
  MatchState.CpuScore = 17;
  MatchState.SoundOn = soundOn;
  MatchState.FieldGoals[SideHuman] = {12, 8};
  MatchState.Threes[SideHuman] = {3, 2};
  MatchState.Steals[SideHuman] = 4;
  MatchState.FieldGoals[SideCpu] = {9, 7};
  // 0 of 0 is the pair for which PercentText gives a dash.
  MatchState.Threes[SideCpu] = {0, 0};
  MatchState.Steals[SideCpu] = 11;
}

class EndScreensTest : public ScreenTest {
 protected:
  // Runs ShowGameOver with the recording host watching the flash: the colour of "GAME OVER" at each
  // 40 ms frame, and the first moment the statistics frame is on screen.
  void Run(const std::string& script, std::uint8_t soundOn) {
    RecordingHost& host = Start(script);
    FillFinishedMatch(soundOn);
    // The hook sees the page as it stands before the clock moves on. It has to be set before
    // ShowGameOver, which runs the whole sequence in one call.
    host.onAdvance = [this](std::uint32_t now, std::uint32_t until) {
      // A wait of exactly 40 ms is what marks a flash frame; waits of other lengths are not
      // recorded as frames.
      if (until - now == 40) {
        const std::vector<std::uint8_t> colours = ColoursIn(0, 100, 639, 200);
        // No colour found counts as a black frame, 0. Several colours at once become 99, which is
        // not in the expected list, so a frame of mixed colours fails the comparison.
        flash_.push_back(colours.empty() ? 0 : static_cast<int>(colours.size() == 1 ? colours[0] : 99));
        flashAt_.push_back(now);
      }
      // 0 stands for "not seen yet", so the first sighting is kept and later ones are ignored. The
      // top left pixel in light cyan, 11, tells the statistics frame from the screen before it.
      if (statisticsAt_ == 0 && PagePixels(VisualPage())[0] == 11 && BkColor() == 0) statisticsAt_ = now;
    };
    ShowGameOver();
    returnedAt_ = GameClockMs();
    // With Space already held the statistics return before the clock moves again.
    if (statisticsAt_ == 0 && PagePixels(VisualPage())[0] == 11) statisticsAt_ = returnedAt_;
  }

  std::vector<int> flash_;
  std::vector<std::uint32_t> flashAt_;
  std::uint32_t statisticsAt_ = 0;
  std::uint32_t returnedAt_ = 0;
};

// The colours the player sees, both passes: 20 shows as red (4) and 19 as cyan (3).
std::vector<int> ExpectedFlash() {
  const std::vector<int> pass = {4, 0, 3, 0, 5, 0, 7, 0, 9, 0, 11, 0, 13, 0, 15, 0, 4, 0, 3};
  std::vector<int> colours = pass;
  // The second pass is copied from pass, because a vector may not insert a range of its own
  // elements.
  colours.insert(colours.end(), pass.begin(), pass.end());
  return colours;
}

TEST_F(EndScreensTest, FlashShowsTheTableColoursWithARisingTone) {
  // A press without a release stays held. Both come after the flash, which ends at 1000 + 38 * 40
  // = 2520 ms.
  Run("3000 press Enter\n3500 press Space\n", 1);
  EXPECT_EQ(MatchState.GameOver, 1);
  EXPECT_EQ(flash_, ExpectedFlash());
  ASSERT_EQ(flashAt_.size(), 38u);
  for (std::size_t k = 0; k < flashAt_.size(); ++k) EXPECT_EQ(flashAt_[k], 1000 + 40 * k) << "frame " << k;

  // 26 to 494 Hz, then 52 to 988 Hz, one tone per frame, then silence.
  std::vector<SeenTone> sounding;
  for (const SeenTone& tone : host_->tones)
    if (tone.hz > 0) sounding.push_back(tone);
  ASSERT_EQ(sounding.size(), 38u);
  std::size_t k = 0;
  for (int pass = 1; pass <= 2; ++pass) {
    // k runs on through both passes while j starts again: pass 2, frame 1 is k = 19, so 52 Hz is
    // due at 1000 + 40 * 19 = 1760 ms.
    for (int j = 1; j <= 19; ++j, ++k) {
      const double hz = pass * j * 26;
      EXPECT_NEAR(sounding[k].hz, hz, hz * 0.01) << "pass " << pass << " frame " << j;
      EXPECT_EQ(sounding[k].at, 1000 + 40 * k);
    }
  }
  // Calling back() on an empty vector is undefined, so the test has to stop here if no tone was
  // recorded.
  ASSERT_FALSE(host_->tones.empty());
  EXPECT_EQ(host_->tones.back().hz, 0.0);
  EXPECT_EQ(host_->tones.back().at, 1000u + 38 * 40);
}

TEST_F(EndScreensTest, SoundOffFlashesTheSameAtTheSamePaceSilently) {
  Run("3000 press Enter\n3500 press Space\n", 0);
  EXPECT_EQ(flash_, ExpectedFlash());
  ASSERT_EQ(flashAt_.size(), 38u);
  for (std::size_t k = 0; k < flashAt_.size(); ++k) EXPECT_EQ(flashAt_[k], 1000 + 40 * k);
  // An empty list passes as well: silence may be recorded as tones of 0 Hz or not at all.
  for (const SeenTone& tone : host_->tones) EXPECT_EQ(tone.hz, 0.0) << "at " << tone.at;
}

struct WaitCase {
  const char* what;
  std::string script;
  std::uint32_t statisticsAt;  // when the statistics screen is first on screen
  std::uint32_t returnedAt;
};

void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.what; }

// EndScreensTest already brings the GoogleTest fixture base, so only the parameter interface is
// added; TestWithParam would bring in a second one.
class EndScreenWaits : public EndScreensTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(EndScreenWaits, EndOnlyOnAKeyHeld) {
  const WaitCase& c = GetParam();
  Run(c.script, 1);
  EXPECT_EQ(statisticsAt_, c.statisticsAt) << c.what;
  EXPECT_EQ(returnedAt_, c.returnedAt) << c.what;
}

// 2520 is the end of the flash, the earliest moment a held Enter can count. With both keys held
// the two times are equal, and the check after ShowGameOver in Run supplies the first. Test names
// allow no spaces or punctuation, so the cases are named by index.
INSTANTIATE_TEST_SUITE_P(
    Keys, EndScreenWaits,
    ::testing::Values(WaitCase{"Enter and Space tapped early count for nothing",
                               "100 tap Enter\n2000 tap Space\n2600 tap Space\n4000 press Enter\n6000 press Space\n",
                               4000, 6000},
                      WaitCase{"Enter held from the winning shot: the statistics follow at once",
                               "0 press Enter\n3000 press Space\n", 2520, 3000},
                      WaitCase{"both keys held: straight through", "0 press Enter\n0 press Space\n", 2520, 2520},
                      WaitCase{"another key held does nothing",
                               "2600 press Esc\n2700 press Ctrl\n3000 press Enter\n"
                               "3100 press A\n3300 press Space\n",
                               3000, 3300}),
    [](const ::testing::TestParamInfo<WaitCase>& param) { return "Case" + std::to_string(param.index); });

TEST_F(EndScreensTest, ScreensAsThePlayerSeesThem) {
  // The shot at 2410 falls in the frame that starts at 2400, k = 35, which is frame 17 of the
  // second pass and shows red. The one at 2700 catches the wait for Enter, and 3100 lies between
  // the two key presses.
  Run("2410 shot " + Png("end_gameover_flash.png") + "\n2700 shot " + Png("end_gameover.png") +
          "\n3000 press Enter\n3100 shot " + Png("end_statistics.png") + "\n3200 press Space\n",
      1);
  EXPECT_EQ(returnedAt_, 3200u);
  // The statistics frame: outer border light cyan, inner blue, the title band filled blue.
  const std::uint8_t* page = PagePixels(VisualPage());
  // Pixels are stored row by row, so the index is y * ScreenWidth + x.
  EXPECT_EQ(page[0], 11);
  EXPECT_EQ(page[479 * ScreenWidth + 639], 11);
  EXPECT_EQ(page[3 * ScreenWidth + 300], 9);
  EXPECT_EQ(page[30 * ScreenWidth + 630], 1);
  EXPECT_EQ(page[200 * ScreenWidth + 319], 9);
}

TEST_F(EndScreensTest, WidestNameAndScoresStayInsideTheirColumn) {
  // Run is not used here because it would fill in the ordinary match; the wide values have to
  // replace those figures before ShowGameOver draws them.
  RecordingHost& host = Start("2700 shot " + Png("end_gameover_widest.png") + "\n3000 press Enter\n3100 shot " +
                              Png("end_statistics_widest.png") + "\n3200 press Space\n");
  FillFinishedMatch(0);
  MatchState.PlayerName = "WMWMWM";
  MatchState.HumanScore = 202;
  MatchState.CpuScore = 200;
  MatchState.FieldGoals[SideHuman] = {188, 101};
  MatchState.Steals[SideCpu] = 188;
  // -1 remains if the hook never meets 3100, so a check that did not run fails instead of passing
  // as "no colours".
  int headingLitBeyondDivider = -1;
  host.onAdvance = [&](std::uint32_t now, std::uint32_t) {
    // The left heading ends before the dividers at x 315 to 320 (drawn 3 thick around 316 and 319).
    if (now == 3100) headingLitBeyondDivider = static_cast<int>(ColoursIn(300, 8, 314, 57).size());
  };
  ShowGameOver();
  EXPECT_EQ(headingLitBeyondDivider, 1) << "only the band's blue between the heading and the divider";
}

TEST_F(EndScreensTest, OnTheShorterScreenTheFrameFitsAndTheWaitsWorkAlike) {
  RecordingHost& host = Start("2700 shot " + Png("end_gameover_350.png") + "\n3000 press Enter\n3100 shot " +
                              Png("end_statistics_350.png") + "\n3200 press Space\n");
  // The mode has to change after Start and before ShowGameOver, so that the screens are drawn at
  // 350 rows.
  SetGraphMode(ModeEgaHi);
  // The rows checked below, 349 and 346, are counted from this height, so the test stops if the
  // mode did not take.
  ASSERT_EQ(GetMaxY(), 349);
  FillFinishedMatch(1);
  ShowGameOver();
  EXPECT_EQ(GameClockMs(), 3200u);
  const std::uint8_t* page = PagePixels(VisualPage());
  EXPECT_EQ(page[349 * ScreenWidth + 639], 11) << "the outer border runs along the last row";
  EXPECT_EQ(page[346 * ScreenWidth + 300], 9) << "the inner border three rows above it";
  EXPECT_FALSE(host.tones.empty());
}

}  // namespace
