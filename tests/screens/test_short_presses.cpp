// Short presses on the screens that wait for a key seen held ("Play to"'s arrows, the game over
// screen's Enter, the statistics' Space): a press and its release 0, 1 or 2 ms apart always count,
// from a script and from a window's record alike; a tap wholly inside one of the game's waits leaves
// the key latched only, not held, as the keyboard hook left it.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "machine/clock.h"
#include "machine/runtime.h"
#include "screens/end_screens.h"
#include "state/match_state.h"
#include "support/test_title_support.h"

namespace {

struct GapCase {
  std::uint32_t gap;  // ms from the press to the release
  bool record;        // written as the window records it: printable keys with their char line
};

void PrintTo(const GapCase& c, std::ostream* os) { *os << c.gap << " ms" << (c.record ? ", a record" : ", a script"); }

// A tap of key at ms, released gap ms later.
std::string Tap(std::uint32_t ms, const char* key, const GapCase& c, int ch = 0) {
  std::string lines = std::to_string(ms) + " press " + key + "\n";
  if (c.record && ch != 0) lines += std::to_string(ms) + " char " + std::to_string(ch) + "\n";
  return lines + std::to_string(ms + c.gap) + " release " + key + "\n";
}

class ShortPress : public ScreenTest, public ::testing::WithParamInterface<GapCase> {};

TEST_P(ShortPress, StepsPlayToOncePerTap) {
  const GapCase& c = GetParam();
  // One tap while the option waits, one while the first tap's 120 ms pause runs, one more after it:
  // the option steps on the key held, and the second tap was let go before the pause ended.
  Start(Tap(4300, "Up", c) + Tap(4350, "Up", c) + Tap(4600, "Right", c) + EnterTaps(5000, 6));
  EXPECT_EQ(RunTitle().playTo, 23);
}

TEST_P(ShortPress, EndsTheGameOverScreenAndTheStatistics) {
  const GapCase& c = GetParam();
  Start(Tap(3000, "Enter", c) + Tap(3500, "Space", c, ' '));
  MatchState.HumanScore = 21;
  MatchState.CpuScore = 17;
  MatchState.SoundOn = 0;
  try {
    ShowGameOver();
  } catch (const ProgramHalt&) {
    FAIL() << "a tap went unseen: the script ran out on the end screens";
  }
  EXPECT_GE(GameClockMs(), 3500u);
  EXPECT_LE(GameClockMs(), 3500u + c.gap + 1);
}

INSTANTIATE_TEST_SUITE_P(Gaps, ShortPress,
                         ::testing::Values(GapCase{0, false}, GapCase{1, false}, GapCase{2, false}, GapCase{0, true},
                                           GapCase{1, true}, GapCase{2, true}),
                         [](const ::testing::TestParamInfo<GapCase>& param) {
                           return std::to_string(param.param.gap) + "ms" + (param.param.record ? "Record" : "Script");
                         });

}  // namespace
