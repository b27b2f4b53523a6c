// The name entry and the file "player": what is shown, what typing keeps, when the file is written,
// and that a missing file or a failed write never costs the player the name.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "machine/graph.h"
#include "machine/runtime.h"
#include "test_title_support.h"

namespace {

// The options are all confirmed at once; the name entry starts once the fifth Enter is seen.
constexpr std::uint32_t NameKeysMs = 4900;
// With the default step of 100 ms the Enters fall at 4300, 4400, 4500, 4600 and 4700: the first 50
// ms after OptionsStartMs, the last 200 ms before NameKeysMs.
std::string Options() { return EnterTaps(4300, 5); }

// In both file fields an empty string means a file of zero bytes, which is not the same as
// nullopt.
struct NameCase {
  const char* what;
  std::optional<std::string> fileBefore;  // nullopt: no "player" file
  std::string keys;                       // script lines from NameKeysMs on, Enter last
  std::string expectedName;
  std::optional<std::string> fileAfter;  // nullopt: still no file
};

// Offsets count from NameKeysMs, so Line(800, "tap Enter") gives "5700 tap Enter". The closing
// newline lets calls be joined with + into one script.
std::string Line(std::uint32_t offset, const std::string& what) {
  return std::to_string(NameKeysMs + offset) + " " + what + "\n";
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// NameCase; a failure then names the case instead of dumping the struct's bytes.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.what; }

// ScreenTest already derives from ::testing::Test, so WithParamInterface adds just the parameter;
// TestWithParam would bring in a second Test base.
class NameEntry : public ScreenTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(NameEntry, KeepsWhatTheRulesAllow) {
  const NameCase& c = GetParam();
  const auto player = scratch_ / "player";
  if (c.fileBefore) WriteWholeFile(player, *c.fileBefore);
  Start(Options() + c.keys);
  const TitleResult r = RunTitle();
  EXPECT_EQ(r.playerName, c.expectedName) << c.what;
  EXPECT_EQ(std::filesystem::exists(player), c.fileAfter.has_value()) << c.what;
  if (c.fileAfter) {
    EXPECT_EQ(ReadWholeFile(player), *c.fileAfter) << c.what;
  }
  // A new name goes to player.new first, so one left behind would mean the change was never
  // completed.
  EXPECT_FALSE(std::filesystem::exists(scratch_ / "player.new")) << c.what;
}

// The first key decides: Enter keeps the old name, while another key wipes it before its own
// letter, if it has one, is added. Typed names stop at six letters, so AB followed by DEFGHI ends
// as ABDEFG. An arrow arrives as a zero and a scan code, and the codes 72, 75, 77 and 80 are the
// letters H, K, M and P. Test names use the index because GoogleTest allows no blanks or commas in
// them; a case inserted in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Keys, NameEntry,
    ::testing::Values(
        NameCase{"seven letters keep six", "OLD", Line(0, "type Jordans") + Line(800, "tap Enter"), "JORDAN", "JORDAN"},
        NameCase{"digits, blanks and punctuation never join", "OLD",
                 Line(0, "type a1 b.,;c-=/9") + Line(1600, "tap Enter"), "ABC", "ABC"},
        NameCase{"shifted symbols never join", "OLD",
                 Line(0, "press LeftShift") + Line(20, "tap 1") + Line(80, "tap Q") + Line(140, "tap 2") +
                     Line(200, "release LeftShift") + Line(300, "tap Enter"),
                 "Q", "Q"},
        NameCase{"a digit as the first key wipes the name", "MAGIC", Line(0, "tap 5") + Line(100, "tap Enter"), "", ""},
        NameCase{"Backspace as the first key wipes the name", "MAGIC",
                 Line(0, "tap Backspace") + Line(100, "tap Enter"), "", ""},
        NameCase{"Esc as the first key wipes the name", "MAGIC",
                 Line(0, "tap Esc") + Line(100, "tap Z") + Line(200, "tap Enter"), "Z", "Z"},
        NameCase{"Enter first keeps name and file", "MAGIC", Line(0, "tap Enter"), "MAGIC", "MAGIC"},
        NameCase{"arrows add their scan codes as letters", "OLD",
                 Line(0, "tap Up") + Line(100, "tap Left") + Line(200, "tap Right") + Line(300, "tap Down") +
                     Line(400, "tap Enter"),
                 "HKMP", "HKMP"},
        NameCase{"Backspace takes letters back, even to empty", "OLD",
                 Line(0, "type AB") + Line(200, "tap Backspace") + Line(300, "tap Backspace") +
                     Line(400, "tap Backspace") + Line(500, "tap Enter"),
                 "", ""},
        NameCase{"Backspace then more letters", "OLD",
                 Line(0, "type ABC") + Line(200, "tap Backspace") + Line(400, "type DEFGHI") + Line(1000, "tap Enter"),
                 "ABDEFG", "ABDEFG"},
        NameCase{"a long name with line ends is shown and kept whole", "LONGERNAME\r\nSECOND LINE\n",
                 Line(0, "tap Enter"), "LONGERNAME\r\nSECOND LINE\n", "LONGERNAME\r\nSECOND LINE\n"},
        NameCase{"an empty file gives an empty name", "", Line(0, "tap Enter"), "", ""},
        NameCase{"no file yet is a first run with an empty name", std::nullopt, Line(0, "tap Enter"), "", std::nullopt},
        NameCase{"no file yet: the name typed creates it", std::nullopt, Line(0, "type zed") + Line(300, "tap Enter"),
                 "ZED", "ZED"}),
    [](const ::testing::TestParamInfo<NameCase>& param) { return "Case" + std::to_string(param.index); });

class PlayerFileTest : public ScreenTest {};

TEST_F(PlayerFileTest, EnterFirstLeavesTheFileUntouched) {
  const auto player = scratch_ / "player";
  const std::string kept = "NAME WITH\nNO END";
  WriteWholeFile(player, kept);
  struct stat before {};
  ASSERT_EQ(::stat(player.c_str(), &before), 0);
  Start(Options() + Line(0, "tap Enter"));
  RunTitle();
  struct stat after {};
  ASSERT_EQ(::stat(player.c_str(), &after), 0);
  EXPECT_EQ(ReadWholeFile(player), kept);
  // Equal bytes alone would not show a rewrite: a new file moved over the old one has another
  // inode even when its contents match.
  EXPECT_EQ(after.st_ino, before.st_ino) << "not rewritten at all";
}

TEST_F(PlayerFileTest, ALongFileKeepsItsFirst255Characters) {
  std::string kept;
  // The letters run A to Z over and over, so the last one kept, at index 254, is U (254 % 26 =
  // 20). The limit of six applies to typing, not to a name that was loaded.
  for (int i = 0; i < 300; ++i) kept.push_back(static_cast<char>('A' + i % 26));
  WriteWholeFile(scratch_ / "player", kept);
  Start(Options() + Line(0, "tap Enter"));
  const TitleResult r = RunTitle();
  EXPECT_EQ(r.playerName, kept.substr(0, 255));
  EXPECT_EQ(ReadWholeFile(scratch_ / "player"), kept);
}

TEST_F(PlayerFileTest, AFailedWriteStopsTheProgramWithTheOldNameIntact) {
  WriteWholeFile(scratch_ / "player", "OLD");
  // The new name is written beside the old file first; a directory in its way makes that fail.
  std::filesystem::create_directory(scratch_ / "player.new");
  // A letter has to be typed here, since Enter as the first key would write nothing and the
  // blocked path would never be tried.
  Start(Options() + Line(0, "type NEW") + Line(300, "tap Enter"));
  try {
    RunTitle();
    // ADD_FAILURE does not leave the test, so the old file is still checked below.
    ADD_FAILURE() << "the failed write did not stop the program";
  } catch (const ProgramHalt& halt) {
    EXPECT_NE(halt.code, 0);
  }
  EXPECT_EQ(ReadWholeFile(scratch_ / "player"), "OLD");
}

TEST_F(PlayerFileTest, AnUnreadablePlayerFileStopsTheProgram) {
  // The path exists but cannot be read as a file, unlike a missing file, which just gives an empty
  // name.
  std::filesystem::create_directory(scratch_ / "player");
  Start(Options() + Line(0, "tap Enter"));
  try {
    RunTitle();
    ADD_FAILURE() << "reading a directory as the name did not stop the program";
  } catch (const ProgramHalt& halt) {
    EXPECT_NE(halt.code, 0);
  }
}

TEST_F(PlayerFileTest, KeysPressedDuringTheOptionsNeverReachTheName) {
  // Letters pressed while the options are up go to the key tables, not to the console.
  WriteWholeFile(scratch_ / "player", "KEEP");
  // The Enters run from 4600 to 5000, later than in Options(), to leave room for the letters, so
  // the last Enter is given as an absolute time. Had a letter leaked through, it would have wiped
  // KEEP.
  Start("4300 type QWE\n" + EnterTaps(4600, 5) + "5300 tap Enter\n");
  const TitleResult r = RunTitle();
  EXPECT_EQ(r.playerName, "KEEP");
  EXPECT_EQ(ReadWholeFile(scratch_ / "player"), "KEEP");
}

// The name row's pixels from x 200 to the right edge, as the visible page shows them now.
std::vector<std::uint8_t> NameRowPixels(int y) {
  std::vector<std::uint8_t> row;
  const std::uint8_t* page = PagePixels(VisualPage());
  // Both ends of the row range count, giving 41 rows, so y must lie at least 20 pixels inside the
  // page at top and bottom.
  for (int py = y - 20; py <= y + 20; ++py)
    for (int px = 200; px < ScreenWidth; ++px) row.push_back(page[py * ScreenWidth + px]);
  return row;
}

TEST_F(PlayerFileTest, WipingAndBackspaceLeaveNoTraceOfTheOldLetters) {
  WriteWholeFile(scratch_ / "player", "WWWWWW");
  RecordingHost& host = Start(Options() + Line(0, "type MAX") + Line(300, "tap Backspace") + Line(1000, "tap Enter"));
  // TextHeight measures in the current style, so the style must be set before y is worked out, and
  // after Start has entered graphics mode.
  SetTextStyle(2, 0, 8);
  const int y = 135 + TextHeight("M") + 25 + 200;
  std::vector<std::uint8_t> shown;
  host.onAdvance = [&](std::uint32_t now, std::uint32_t) {
    // The picture is taken at 5500, after the Backspace at 5200 and before the Enter at 5900. The
    // match is exact: if no Advance began at that millisecond, shown would stay empty and the last
    // comparison would fail.
    if (now == NameKeysMs + 600) shown = NameRowPixels(y);
  };
  const TitleResult r = RunTitle();
  EXPECT_EQ(r.playerName, "MA");
  // The same name drawn alone on a clear screen.
  ClearDevice();
  SetTextStyle(2, 0, 8);
  // Left-aligned and centred vertically on y, so the text lies in the middle of the band that
  // NameRowPixels reads.
  SetTextJustify(0, 1);
  SetColor(10);
  OutTextXY(260, static_cast<std::int16_t>(y), "MA");
  // The band starts 60 pixels left of the text and runs to the screen edge, so a leftover piece of
  // the wider WWWWWW or of the deleted X would show as a difference.
  EXPECT_EQ(shown, NameRowPixels(y));
}

}  // namespace
