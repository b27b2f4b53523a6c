// The title screen as a whole: its pacing from the splash to "Get Ready!", what each stage leaves on
// screen, and a picture of every stage to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "input/keyboard.h"
#include "machine/clock.h"
#include "machine/graph.h"
#include "support/test_title_support.h"

namespace {

class TitleScreenTest : public ScreenTest {};

std::string At(std::uint32_t ms, const std::string& what) { return std::to_string(ms) + " " + what + "\n"; }

TEST_F(TitleScreenTest, RunsSplashGreetingTitleOptionsNameAndGetReadyInTime) {
  WriteWholeFile(scratch_ / "player", "MAGIC");
  RecordingHost& host = Start(EnterTaps(4300, 5) + At(5000, "tap Enter"));
  const TitleResult r = RunTitle();
  // The waits in order: splash 3000, the greeting's 8 sizes and 800, the title's 10 sizes, then after
  // the name the 20 steps of "Get Ready!".
  std::vector<std::uint32_t> lengths;
  for (const SeenWait& w : host.waits) lengths.push_back(w.until - w.from);
  std::vector<std::uint32_t> expected = {3000};
  expected.insert(expected.end(), 8, 25);
  expected.push_back(800);
  expected.insert(expected.end(), 10, 25);
  expected.insert(expected.end(), 20, 120);
  EXPECT_EQ(lengths, expected);
  ASSERT_EQ(host.waits.size(), expected.size());
  EXPECT_EQ(host.waits[19].until, OptionsStartMs) << "the options come up when the title has grown";
  EXPECT_EQ(host.waits[20].from, 5000u) << "Get Ready! follows the Enter that ends the name";
  EXPECT_EQ(GameClockMs(), 5000u + 20 * 120);
  // The screen is left cleared and black, the hook installed with clean tables.
  EXPECT_EQ(LitPixelsIn(0, 0, 639, 479), 0);
  EXPECT_EQ(BkColor(), 0);
  EXPECT_TRUE(KeyboardInstalled());
  EXPECT_EQ(std::count(KeyHit.begin(), KeyHit.end(), 1), 0);
  EXPECT_EQ(r.playTo, 21);
  EXPECT_EQ(r.speed, 4);
  EXPECT_EQ(r.cpuSkill, 2);
  EXPECT_EQ(r.winnersOuts, 0);
  EXPECT_EQ(r.soundOn, 1);
  EXPECT_EQ(r.playerName, "MAGIC");
}

TEST_F(TitleScreenTest, EachStageShowsWhatItShould) {
  WriteWholeFile(scratch_ / "player", "MAGIC");
  RecordingHost& host = Start(EnterTaps(4300, 5) + At(5000, "tap Enter"));
  int splashLit = -1, greetingYellow = -1, titleRedOnly = -1, getReadyWhite = -1, getReadyGone = -1;
  host.onAdvance = [&](std::uint32_t now, std::uint32_t until) {
    const std::vector<std::uint8_t> all = ColoursIn(0, 0, 639, 479);
    if (now == 0) splashLit = LitPixelsIn(0, 0, 639, 479);
    if (now == 3000 + 7 * 25) greetingYellow = all == std::vector<std::uint8_t>{14} ? 1 : 0;
    if (now == 4000 + 25 * 9) titleRedOnly = all == std::vector<std::uint8_t>{12} ? 1 : 0;
    if (until - now == 120 && now == 5000) getReadyWhite = static_cast<int>(ColoursIn(0, 420, 639, 479).size());
    if (until - now == 120 && now == 5000 + 19 * 120) getReadyGone = LitPixelsIn(0, 420, 639, 479);
  };
  RunTitle();
  EXPECT_GT(splashLit, 640 * 100) << "the splash picture is on screen";
  EXPECT_EQ(greetingYellow, 1) << "only the yellow greeting";
  EXPECT_EQ(titleRedOnly, 1) << "the title replaced the greeting";
  EXPECT_EQ(getReadyWhite, 1);
  EXPECT_EQ(getReadyGone, 0);
}

// Pictures of every stage, written for a person to look at.
TEST_F(TitleScreenTest, PicturesOfEveryStage) {
  WriteWholeFile(scratch_ / "player", "MAGIC");
  const std::string script =
      At(1500, "shot " + Png("title_1_splash.png")) + At(3100, "shot " + Png("title_2_greeting_growing.png")) +
      At(3900, "shot " + Png("title_3_greeting.png")) + At(4200, "shot " + Png("title_4_title_growing.png")) +
      At(4260, "shot " + Png("title_5_play_to.png")) +
      // Play to 200, Fast, Easy, Winner's Outs Yes, sound Off.
      At(4300, "press Up") + At(4300 + 180 * 120, "release Up") + At(26000, "tap Enter") + At(26100, "tap Up") +
      At(26400, "tap Enter") + At(26500, "tap Up") + At(26800, "tap Enter") + At(26900, "tap Up") +
      At(27200, "tap Enter") + At(27300, "tap Up") + At(27600, "shot " + Png("title_6_options.png")) +
      At(27700, "tap Enter") + At(27800, "shot " + Png("title_7_name_shown.png")) + At(27900, "type Jordan") +
      At(28500, "shot " + Png("title_8_name_typed.png")) + At(28600, "tap Enter") +
      At(28660, "shot " + Png("title_9_get_ready.png"));
  Start(script);
  const TitleResult r = RunTitle();
  EXPECT_EQ(r.playTo, 200);
  EXPECT_EQ(r.speed, 6);
  EXPECT_EQ(r.cpuSkill, 3);
  EXPECT_EQ(r.winnersOuts, 1);
  EXPECT_EQ(r.soundOn, 0);
  EXPECT_EQ(r.playerName, "JORDAN");
  for (const char* name : {"title_1_splash.png", "title_5_play_to.png", "title_6_options.png", "title_9_get_ready.png"})
    EXPECT_TRUE(std::filesystem::exists(Png(name))) << name;
}

}  // namespace
