// The five options of the title screen: arrows held step or flip the value once per pass with its
// pause, the bounds hold, and each Enter press confirms exactly one option.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "machine/clock.h"
#include "machine/graph.h"
#include "support/test_title_support.h"

namespace {

class TitleOptionsTest : public ScreenTest {};

std::string At(std::uint32_t ms, const std::string& what) { return std::to_string(ms) + " " + what + "\n"; }

int WaitsOf(const RecordingHost& host, std::uint32_t ms) {
  return static_cast<int>(
      std::count_if(host.waits.begin(), host.waits.end(), [ms](const SeenWait& w) { return w.until - w.from == ms; }));
}

// The rest of the screen: Enter for each option still open (the current one included), then the name.
std::string FinishFrom(std::uint32_t ms, int optionsOpen) { return EnterTaps(ms, optionsOpen + 1); }

struct HeldArrowCase {
  const char* key;
  int passes;  // passes the key is held for
  std::int16_t expected;
  int steps;  // steps actually taken (the pauses seen)
};

void PrintTo(const HeldArrowCase& c, std::ostream* os) { *os << c.key << " held " << c.passes << " passes"; }

class PlayToHeldArrow : public TitleOptionsTest, public ::testing::WithParamInterface<HeldArrowCase> {};

TEST_P(PlayToHeldArrow, CountsOneStepPerPassAndStopsAtItsBound) {
  const HeldArrowCase& c = GetParam();
  const std::uint32_t press = 4300;
  // Released halfway through the last pause: the key was seen at the top of `passes` passes.
  const std::uint32_t release = press + 120 * static_cast<std::uint32_t>(c.passes - 1) + 60;
  RecordingHost& host = Start(At(press, std::string("press ") + c.key) + At(release, std::string("release ") + c.key) +
                              FinishFrom(release + 100, 5));
  const TitleResult r = RunTitle();
  EXPECT_EQ(r.playTo, c.expected);
  EXPECT_EQ(WaitsOf(host, 120), c.steps + 20) << "the step pauses, then the 20 steps of Get Ready!";
  // The steps follow each other one pause apart: no pass is skipped and none is doubled.
  std::vector<std::uint32_t> stepStarts;
  for (const SeenWait& w : host.waits)
    if (w.until - w.from == 120 && w.from < release + 100) stepStarts.push_back(w.from);
  ASSERT_EQ(static_cast<int>(stepStarts.size()), c.steps);
  if (!stepStarts.empty()) {
    EXPECT_EQ(stepStarts.front(), press);
  }
  for (std::size_t i = 1; i < stepStarts.size(); ++i) EXPECT_EQ(stepStarts[i] - stepStarts[i - 1], 120u);
  EXPECT_EQ(r.speed, 4);
  EXPECT_EQ(r.cpuSkill, 2);
}

INSTANTIATE_TEST_SUITE_P(Arrows, PlayToHeldArrow,
                         ::testing::Values(HeldArrowCase{"Up", 1, 22, 1}, HeldArrowCase{"Right", 5, 26, 5},
                                           HeldArrowCase{"Down", 3, 18, 3}, HeldArrowCase{"Left", 1, 20, 1},
                                           HeldArrowCase{"Up", 200, 200, 179}, HeldArrowCase{"Down", 30, 2, 19}));

TEST_F(TitleOptionsTest, BothArrowsTogetherEraseRedrawAndPauseButDoNotMove) {
  // Up and Down together for five passes: five pauses and no change.
  RecordingHost& host = Start(At(4300, "press Up") + At(4300, "press Down") + At(4300 + 4 * 120 + 60, "release Up") +
                              At(4300 + 4 * 120 + 60, "release Down") + FinishFrom(5000, 5));
  SetTextStyle(2, 0, 8);
  const int y0 = 135 + TextHeight("M") + 25;
  // The value "21" is drawn at x 135 on the first row, vertically centred on y0.
  int litAtStart = -1, litInPause = -1;
  host.onAdvance = [&](std::uint32_t now, std::uint32_t until) {
    if (now == OptionsStartMs) litAtStart = LitPixelsIn(135, y0 - 12, 250, y0 + 12);
    if (until - now == 120 && now == 4300 + 2 * 120) litInPause = LitPixelsIn(135, y0 - 12, 250, y0 + 12);
  };
  const TitleResult r = RunTitle();
  EXPECT_EQ(r.playTo, 21);
  EXPECT_EQ(WaitsOf(host, 120), 5 + 20);
  EXPECT_GT(litAtStart, 0);
  EXPECT_EQ(litInPause, litAtStart) << "erased and drawn again, the same value in the same place";
}

TEST_F(TitleOptionsTest, BothArrowsAtTheLowerBoundKeepTheValueInRange) {
  // Down alone to 2 (19 steps), then Up joins it: the value stays 2 but the passes go on pausing.
  const std::uint32_t upJoins = 4300 + 19 * 120 + 60;
  RecordingHost& host = Start(At(4300, "press Down") + At(upJoins, "press Up") + At(upJoins + 3 * 120, "release Up") +
                              At(upJoins + 3 * 120, "release Down") + FinishFrom(upJoins + 500, 5));
  const TitleResult r = RunTitle();
  EXPECT_EQ(r.playTo, 2);
  EXPECT_EQ(WaitsOf(host, 120), 19 + 3 + 20);
}

struct ToggleCase {
  int optionsBefore;  // Enter taps before the toggle's turn
  const char* key;
  int passes;
  std::uint8_t expectedOuts;
  std::uint8_t expectedSound;
};

void PrintTo(const ToggleCase& c, std::ostream* os) {
  *os << c.key << " held " << c.passes << " passes on option " << c.optionsBefore + 1;
}

class ToggleHeld : public TitleOptionsTest, public ::testing::WithParamInterface<ToggleCase> {};

TEST_P(ToggleHeld, FlipsOnEveryPassWhileHeld) {
  const ToggleCase& c = GetParam();
  const std::uint32_t press = 4300 + 100 * static_cast<std::uint32_t>(c.optionsBefore);
  const std::uint32_t release = press + 130 * static_cast<std::uint32_t>(c.passes - 1) + 65;
  RecordingHost& host =
      Start(EnterTaps(4300, c.optionsBefore) + At(press, std::string("press ") + c.key) +
            At(release, std::string("release ") + c.key) + FinishFrom(release + 100, 5 - c.optionsBefore));
  const TitleResult r = RunTitle();
  EXPECT_EQ(r.winnersOuts, c.expectedOuts);
  EXPECT_EQ(r.soundOn, c.expectedSound);
  EXPECT_EQ(WaitsOf(host, 130), c.passes);
  EXPECT_EQ(r.playTo, 21);
  EXPECT_EQ(r.speed, 4);
  EXPECT_EQ(r.cpuSkill, 2);
}

INSTANTIATE_TEST_SUITE_P(Toggles, ToggleHeld,
                         ::testing::Values(ToggleCase{3, "Up", 1, 1, 1}, ToggleCase{3, "Left", 2, 0, 1},
                                           ToggleCase{3, "Down", 3, 1, 1}, ToggleCase{4, "Right", 1, 0, 0},
                                           ToggleCase{4, "Up", 4, 0, 1}, ToggleCase{4, "Down", 5, 0, 0}));

TEST_F(TitleOptionsTest, EachEnterConfirmsOneOptionInTheirOrder) {
  // One arrow tap per option, each followed by its own Enter.
  std::string script;
  const char* keys[] = {"Up", "Right", "Down", "Left", "Up"};
  std::uint32_t t = 4300;
  for (const char* key : keys) {
    script += At(t, std::string("tap ") + key) + At(t + 200, "tap Enter");
    t += 400;
  }
  script += At(t, "tap Enter");
  Start(script);
  const TitleResult r = RunTitle();
  EXPECT_EQ(r.playTo, 22);
  EXPECT_EQ(r.speed, 6) << "Fast is twice the third choice";
  EXPECT_EQ(r.cpuSkill, 1) << "Hard";
  EXPECT_EQ(r.winnersOuts, 1);
  EXPECT_EQ(r.soundOn, 0);
}

TEST_F(TitleOptionsTest, SlowSpeedAndEasySkillAtTheirBounds) {
  // Down held long on Game Speed and Up held long on CPU Skill stop at the first and last choice.
  Start(At(4300, "tap Enter") + At(4400, "press Down") + At(5400, "release Down") + At(5500, "tap Enter") +
        At(5600, "press Up") + At(6600, "release Up") + FinishFrom(6700, 3));
  const TitleResult r = RunTitle();
  EXPECT_EQ(r.speed, 2);
  EXPECT_EQ(r.cpuSkill, 3);
}

TEST_F(TitleOptionsTest, AHeldEnterKeepsConfirmingAtEachRepeat) {
  // Held for 650 ms: the press confirms "Play to", the repeats at 500 and 592 ms confirm the speed
  // and the skill. The Up that follows then flips "Winner's Outs".
  Start(At(4300, "press Enter") + At(4950, "release Enter") + At(5000, "tap Up") + FinishFrom(5200, 2));
  const TitleResult r = RunTitle();
  EXPECT_EQ(r.playTo, 21);
  EXPECT_EQ(r.speed, 4);
  EXPECT_EQ(r.cpuSkill, 2);
  EXPECT_EQ(r.winnersOuts, 1);
  EXPECT_EQ(r.soundOn, 1);
}

TEST_F(TitleOptionsTest, EnterDuringSplashOrTitleIsDiscarded) {
  // Presses made before the options came up do not confirm "Play to"; the Up then still counts on it.
  Start(At(1000, "tap Enter") + At(3100, "tap Enter") + At(4200, "tap Enter") + At(4300, "tap Up") +
        FinishFrom(4500, 5));
  const TitleResult r = RunTitle();
  EXPECT_EQ(r.playTo, 22);
  EXPECT_EQ(r.speed, 4);
}

TEST_F(TitleOptionsTest, ArrowHeldFromTheTitleActsOnPlayToAtOnce) {
  RecordingHost& host = Start(At(4000, "press Up") + At(4250 + 60, "release Up") + FinishFrom(4500, 5));
  const TitleResult r = RunTitle();
  EXPECT_EQ(r.playTo, 22);
  ASSERT_FALSE(host.waits.empty());
  const auto firstStep =
      std::find_if(host.waits.begin(), host.waits.end(), [](const SeenWait& w) { return w.until - w.from == 120; });
  ASSERT_NE(firstStep, host.waits.end());
  EXPECT_EQ(firstStep->from, OptionsStartMs);
}

TEST_F(TitleOptionsTest, OtherKeysDoNothingOnTheOptions) {
  Start(At(4300, "tap Esc") + At(4400, "tap Space") + At(4500, "tap A") + At(4600, "tap F1") + FinishFrom(4800, 5));
  const TitleResult r = RunTitle();
  EXPECT_EQ(r.playTo, 21);
  EXPECT_EQ(r.speed, 4);
  EXPECT_EQ(r.cpuSkill, 2);
  EXPECT_EQ(r.winnersOuts, 0);
  EXPECT_EQ(r.soundOn, 1);
}

// The first row's value area, as the visible page shows it now.
std::vector<std::uint8_t> PlayToValuePixels(int y0) {
  std::vector<std::uint8_t> area;
  const std::uint8_t* page = PagePixels(VisualPage());
  for (int y = y0 - 15; y <= y0 + 15; ++y)
    for (int x = 120; x < 320; ++x) area.push_back(page[y * ScreenWidth + x]);
  return area;
}

TEST_F(TitleOptionsTest, EachStepLeavesOnlyTheNewValue) {
  // 21 up to 99 and on to 100: the old digits are erased before the new ones are drawn, even when
  // the value gains a digit.
  RecordingHost& host = Start(At(4300, "press Up") + At(4300 + 78 * 120 + 60, "release Up") + FinishFrom(14000, 5));
  SetTextStyle(2, 0, 8);
  const int y0 = 135 + TextHeight("M") + 25;
  std::vector<std::uint8_t> at99, at100;
  host.onAdvance = [&](std::uint32_t now, std::uint32_t until) {
    if (until - now == 120 && now == 4300 + 77 * 120) at99 = PlayToValuePixels(y0);
    if (until - now == 120 && now == 4300 + 78 * 120) at100 = PlayToValuePixels(y0);
  };
  const TitleResult r = RunTitle();
  ASSERT_EQ(r.playTo, 100);
  for (const auto& [shown, text] : {std::pair{at99, "99"}, std::pair{at100, "100"}}) {
    ClearDevice();
    SetTextStyle(2, 0, 8);
    SetTextJustify(0, 1);
    SetColor(10);
    OutTextXY(135, static_cast<std::int16_t>(y0), text);
    EXPECT_EQ(shown, PlayToValuePixels(y0)) << text;
  }
}

TEST_F(TitleOptionsTest, AnEnterHeldThroughRunsEveryOptionAndTheNameOnItsRepeats) {
  // The press confirms "Play to"; the repeats at 500, 592, 684 and 776 ms the other four; the next
  // repeat reaches the console and ends the name entry, which keeps the name read.
  WriteWholeFile(scratch_ / "player", "KEPT");
  Start(At(4300, "press Enter") + At(6000, "release Enter"));
  const TitleResult r = RunTitle();
  EXPECT_EQ(GameClockMs(), 4300u + 868 + 20 * 120);
  EXPECT_EQ(r.playTo, 21);
  EXPECT_EQ(r.speed, 4);
  EXPECT_EQ(r.cpuSkill, 2);
  EXPECT_EQ(r.winnersOuts, 0);
  EXPECT_EQ(r.soundOn, 1);
  EXPECT_EQ(r.playerName, "KEPT");
  EXPECT_EQ(ReadWholeFile(scratch_ / "player"), "KEPT");
}

}  // namespace
