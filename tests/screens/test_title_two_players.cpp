// The title screen of a two-player match: the computer's skill row left out, its place saying whose
// figure is whose in the shirts' colours, the other rows in their places, and the second player's name row after the
// first, kept in "player2" beside "player" by the same rules (six letters, Backspace, Enter keeping the name shown).
#include <gtest/gtest.h>

#include <string>

#include "machine/graph.h"
#include "screens/title.h"
#include "support/test_title_support.h"

namespace {

class TwoPlayerTitleTest : public ScreenTest {
 protected:
  struct Result {
    TitleResult first;
    std::string second = "unset";
  };
  Result Run() {
    Result r;
    TitleAndOptions(r.first.playTo, r.first.speed, r.first.cpuSkill, r.first.playerName, r.first.winnersOuts,
                    r.first.soundOn, &r.second);
    return r;
  }
  std::filesystem::path secondDataName() const { return dataName().parent_path() / "player2"; }
};

// Four options, then both names: Up held through the third option's time changes Winner's Outs, not a skill.
TEST_F(TwoPlayerTitleTest, TheSkillRowSaysWhoseFigureIsWhoseAndTheOthersKeepTheirPlaces) {
  auto& host = Start(EnterTaps(4300, 2) + "4500 press Up\n4560 release Up\n" + EnterTaps(4800, 3) + "5400 tap Enter\n" +
                     "5150 shot " + Png("two_player_title.png") + "\n");
  int skillRowLit = -1, outsRowLit = -1, nameRowsLit = -1, red = 0, blue = 0;
  host.onAdvance = [&](std::uint32_t now, std::uint32_t) {
    // At the second name: the rows as they stand. The rows are centred 40 pixels apart from y0 = 184.
    if (now >= 5150 && skillRowLit < 0) {
      skillRowLit = LitPixelsIn(0, 254, 639, 274);
      for (std::int16_t y = 254; y <= 274; ++y)
        for (std::int16_t x = 0; x < 640; ++x) {
          red += GetPixel(x, y) == Colour::LightRed ? 1 : 0;
          blue += GetPixel(x, y) == Colour::LightBlue ? 1 : 0;
        }
      outsRowLit = LitPixelsIn(0, 294, 639, 314);
      nameRowsLit = LitPixelsIn(0, 414, 639, 434);
    }
  };
  const Result r = Run();
  EXPECT_EQ(r.first.cpuSkill, 2) << "the skill keeps its default";
  EXPECT_EQ(r.first.winnersOuts, 1) << "Up held on the third option flipped Winner's Outs";
  EXPECT_EQ(r.first.playTo, 21);
  EXPECT_EQ(r.first.speed, 4);
  EXPECT_EQ(r.first.soundOn, 1);
  EXPECT_GT(skillRowLit, 0) << "the skill row's place says whose figure is whose";
  EXPECT_GT(red, 30) << "the first player's red shirt, in red";
  EXPECT_GT(blue, 20) << "the second player's blue shirt, in blue";
  EXPECT_GT(outsRowLit, 0) << "Winner's Outs in its own place";
  EXPECT_GT(nameRowsLit, 0) << "the second name row under the first";
}

struct NameCase {
  const char* what;
  const char* kept;    // player2 before; nullptr: none yet
  const char* typing;  // script lines from 5000 ms, before the Enter at 6000
  const char* name;
  const char* file;  // player2 after; nullptr: none
};

const NameCase kNames[] = {
    {"Enter keeps the kept name and the file", "ZED", "", "ZED", "ZED"},
    {"a first run keeps nothing", nullptr, "", "", nullptr},
    {"typed, small letters made capital", "ZED", "5000 type bob\n", "BOB", "BOB"},
    {"Backspace takes a letter back", nullptr, "5000 type bob\n5400 tap Backspace\n5500 type x\n", "BOX", "BOX"},
    {"six letters at most, digits never", "ZED", "5000 type abc1defgh\n", "ABCDEF", "ABCDEF"},
    {"everything taken back empties the file", "ZED", "5000 tap Backspace\n5100 tap Backspace\n", "", ""},
};

class SecondName : public TwoPlayerTitleTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(SecondName, KeptBesideTheFirstByTheSameRules) {
  const NameCase& c = GetParam();
  std::filesystem::create_directories(dataName().parent_path());
  WriteWholeFile(dataName(), "AL");
  if (c.kept != nullptr) WriteWholeFile(secondDataName(), c.kept);
  Start(EnterTaps(4300, 5) + c.typing + "6000 tap Enter\n");
  const Result r = Run();
  EXPECT_EQ(r.first.playerName, "AL") << c.what;
  EXPECT_EQ(r.second, c.name) << c.what;
  EXPECT_EQ(ReadWholeFile(dataName()), "AL") << c.what << ": the first name is untouched";
  EXPECT_EQ(std::filesystem::exists(secondDataName()), c.file != nullptr) << c.what;
  if (c.file != nullptr) {
    EXPECT_EQ(ReadWholeFile(secondDataName()), c.file) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, SecondName, ::testing::ValuesIn(kNames));

// With a "player" in the working folder the second name is kept there beside it, made on the first run.
TEST_F(TwoPlayerTitleTest, TheSecondNameGoesBesideAWorkingFolderPlayer) {
  WriteWholeFile(scratch_ / "player", "AL");
  Start(EnterTaps(4300, 5) + "5000 type kim\n6000 tap Enter\n");
  const Result r = Run();
  EXPECT_EQ(r.second, "KIM");
  EXPECT_EQ(ReadWholeFile(scratch_ / "player2"), "KIM");
  EXPECT_FALSE(std::filesystem::exists(secondDataName()));
}
}  // namespace
