// Every figure and label of the title, game-over and statistics screens stands where it belongs, in
// its colour, with its own value: each is compared with the same text drawn alone by the kernel, so a
// figure swapped with another, moved or recoloured shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/graph.h"
#include "screens/end_screens.h"
#include "state/match_state.h"
#include "support/test_screen_text.h"
#include "support/test_title_support.h"

namespace {

class ScreenFigures : public ScreenTest {};

// A match that ended 21 to 17, every figure of a side different from the side's others and from the
// other side's.
void FillFinishedMatch() {
  MatchState.PlayerName = "JORDAN";
  MatchState.HumanScore = 21;
  MatchState.CpuScore = 17;
  MatchState.SoundOn = 0;
  MatchState.FieldGoals[SideHuman] = {12, 8};  // attempts, made
  MatchState.Threes[SideHuman] = {3, 2};
  MatchState.Steals[SideHuman] = 4;
  MatchState.FieldGoals[SideCpu] = {9, 7};
  MatchState.Threes[SideCpu] = {5, 1};
  MatchState.Steals[SideCpu] = 11;
}

// A statistics row: european font at size 1, left-justified and centred on y, white on black.
ShownText StatRow(const std::string& what, std::int16_t x, std::int16_t y, const std::string& text) {
  return {what, text, x, y, 9, 1, Justify::Left, Justify::Centre, Colour::White};
}

TEST_F(ScreenFigures, GameOverShowsTheFinalScoreOfEachSide) {
  std::vector<std::uint8_t> shown;
  RecordingHost& host = Start("3000 press Enter\n3200 press Space\n");
  FillFinishedMatch();
  host.onAdvance = [&](std::uint32_t now, std::uint32_t) {
    if (now == 2700) shown = VisiblePageNow();  // the flash is over, Enter not yet pressed
  };
  ShowGameOver();
  ASSERT_FALSE(shown.empty());
  auto triplex = [](const std::string& what, std::int16_t y, const std::string& text) {
    ShownText t{what, text, 319, y, 1, 0, Justify::Centre, Justify::Top, Colour::White};
    t.multX = t.multY = 5;
    t.divX = t.divY = 6;
    return t;
  };
  ExpectTextsShown(shown, {
                              // The flash ends in colour 19, which the sixteen colours show as cyan.
                              {"the flash's last frame", "GAME OVER", 319, 120, 0, 7, Justify::Centre, Justify::Top, 3},
                              triplex("the heading", 240, "Final Score"),
                              triplex("the final score", 280, "JORDAN: 21   CPU: 17"),
                              {"the prompt", "Press <Enter> to View Stats", 319, 420, 8, 2, Justify::Centre,
                               Justify::Top, Colour::Yellow},
                          });
}

TEST_F(ScreenFigures, StatisticsShowEachFigureInItsSideAndRow) {
  Start("3000 press Enter\n3200 press Space\n");
  FillFinishedMatch();
  ShowGameOver();
  // The statistics stay on screen after the Space that ends them.
  const std::vector<std::uint8_t> shown = VisiblePageNow();
  std::vector<ShownText> texts = {
      {"the human's heading", "JORDAN  21", 13, 27, 1, 5, Justify::Left, Justify::Centre, Colour::LightCyan,
       Colour::Blue},
      {"the computer's heading", "CPU  17", 329, 27, 1, 5, Justify::Left, Justify::Centre, Colour::LightCyan,
       Colour::Blue},
      StatRow("the human's field goals made", 13, 112, "Field Goals : 8"),
      StatRow("the human's field goal attempts", 13, 147, "   attempts : 12"),
      StatRow("the human's field goal percentage", 13, 182, "   percent : 66%"),
      StatRow("the human's threes made", 13, 247, "3 - Pointers : 2"),
      StatRow("the human's three attempts", 13, 282, "   attempts : 3"),
      StatRow("the human's three percentage", 13, 317, "   percent : 66%"),
      StatRow("the human's steals", 13, 382, "Steals : 4"),
      StatRow("the computer's field goals made", 329, 112, "Field Goals : 7"),
      StatRow("the computer's field goal attempts", 329, 147, "   attempts : 9"),
      StatRow("the computer's field goal percentage", 329, 182, "   percent : 77%"),
      StatRow("the computer's threes made", 329, 247, "3 - Pointers : 1"),
      StatRow("the computer's three attempts", 329, 282, "   attempts : 5"),
      StatRow("the computer's three percentage", 329, 317, "   percent : 20%"),
      StatRow("the computer's steals", 329, 382, "Steals : 11"),
      {"the prompt", "Press <Space>", 234, 439, 1, 3, Justify::Left, Justify::Centre, Colour::LightCyan, Colour::Blue},
  };
  ExpectTextsShown(shown, texts);
}

TEST_F(ScreenFigures, TitleShowsEveryOptionRowWithItsLabelAndValue) {
  WriteWholeFile(scratch_ / "player", "MAGIC");
  // Play to 23, Game Speed Fast, CPU Skill Hard, Winner's Outs Yes, Music & Sound On; the name kept.
  RecordingHost& host = Start(
      "4300 tap Up\n4500 tap Up\n4700 tap Enter\n4800 tap Up\n5000 tap Enter\n"
      "5100 tap Down\n5300 tap Enter\n5400 tap Up\n5600 tap Enter\n5700 tap Enter\n"
      "6000 tap Enter\n");
  std::vector<std::uint8_t> shown;
  host.onAdvance = [&](std::uint32_t now, std::uint32_t) {
    if (now == 5900) shown = VisiblePageNow();  // every option confirmed, the name shown and not yet confirmed
  };
  const TitleResult r = RunTitle();
  ASSERT_EQ(r.playTo, 23);
  ASSERT_EQ(r.speed, 6);
  ASSERT_EQ(r.cpuSkill, 1);
  ASSERT_EQ(r.winnersOuts, 1);
  ASSERT_EQ(r.soundOn, 1);
  ASSERT_FALSE(shown.empty());
  SetTextStyle(2, 0, 8);
  const std::int16_t y0 = static_cast<std::int16_t>(135 + TextHeight("M") + 25);
  // One text of an option row: its label at the left edge, or its value at x.
  auto rowText = [&](const std::string& what, int row, std::int16_t x, const std::string& text, std::int16_t colour) {
    return ShownText{"the " + what + " of row " + std::to_string(row),
                     text,
                     x,
                     static_cast<std::int16_t>(y0 + 40 * row),
                     2,
                     8,
                     Justify::Left,
                     Justify::Centre,
                     colour};
  };
  auto label = [&](int row, const std::string& text) { return rowText("label", row, 0, text, Colour::LightGrey); };
  auto value = [&](int row, std::int16_t x, const std::string& text) {
    return rowText("value", row, x, text, Colour::LightGreen);
  };
  ExpectTextsShown(shown,
                   {
                       {"the title", "RIMBLAZE", 319, 50, 3, 10, Justify::Centre, Justify::Centre, Colour::LightRed},
                       {"the credit", "by Velmarin", 319, 135, 7, 4, Justify::Centre, Justify::Centre, Colour::Cyan},
                       label(0, "Play to :"),
                       value(0, 135, "23"),
                       label(1, "Game Speed :"),
                       value(1, 190, "Fast"),
                       label(2, "CPU Skill :"),
                       value(2, 165, "Hard"),
                       label(3, "Winner's Outs :"),
                       value(3, 220, "Yes"),
                       label(4, "Music & Sound :"),
                       value(4, 230, "On"),
                       label(5, "Enter your name :"),
                       value(5, 260, "MAGIC"),
                   });
}

}  // namespace
