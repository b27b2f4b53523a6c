// The name entry and the file "player": what is shown, what typing keeps, when the file is written,
// and that a missing file or a failed write never costs the player the name.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "machine/graph.h"
#include "machine/runtime.h"
#include "support/no_room_to_write.h"
#include "support/test_support.h"
#include "support/test_title_support.h"

namespace {

// The options are all confirmed at once; the name entry starts once the fifth Enter is seen.
constexpr std::uint32_t NameKeysMs = 4900;
std::string Options() { return EnterTaps(4300, 5); }

struct NameCase {
  const char* what;
  std::optional<std::string> fileBefore;  // nullopt: no "player" file
  std::string keys;                       // script lines from NameKeysMs on, Enter last
  std::string expectedName;
  std::optional<std::string> fileAfter;  // nullopt: still no file
};

std::string Line(std::uint32_t offset, const std::string& what) {
  return std::to_string(NameKeysMs + offset) + " " + what + "\n";
}

void PrintTo(const NameCase& c, std::ostream* os) { *os << c.what; }

class NameEntry : public ScreenTest, public ::testing::WithParamInterface<NameCase> {};

// The names of the files in folder, sorted.
std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  if (!std::filesystem::exists(folder)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_P(NameEntry, KeepsWhatTheRulesAllow) {
  const NameCase& c = GetParam();
  // A "player" in the working folder is the one used; without one the name is kept in the user's data folder.
  const auto player = c.fileBefore ? scratch_ / "player" : dataName();
  if (c.fileBefore) WriteWholeFile(player, *c.fileBefore);
  Start(Options() + c.keys);
  const TitleResult r = RunTitle();
  EXPECT_EQ(r.playerName, c.expectedName) << c.what;
  EXPECT_EQ(std::filesystem::exists(player), c.fileAfter.has_value()) << c.what;
  if (c.fileAfter) {
    EXPECT_EQ(ReadWholeFile(player), *c.fileAfter) << c.what;
  }
  // Nothing is left beside the name file, and nothing else is written where the game runs.
  const std::vector<std::string> here = c.fileBefore ? std::vector<std::string>{"court.scn", "dunk.scn", "player"}
                                                     : std::vector<std::string>{"court.scn", "dunk.scn"};
  std::vector<std::string> inFolder = FilesIn(scratch_);
  inFolder.erase(std::remove(inFolder.begin(), inFolder.end(), "data"), inFolder.end());
  EXPECT_EQ(inFolder, here) << c.what;
  if (!c.fileBefore) {
    EXPECT_EQ(FilesIn(dataName().parent_path()),
              c.fileAfter ? std::vector<std::string>{"player"} : std::vector<std::string>{})
        << c.what;
  }
}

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
        NameCase{"a long name with line ends is shown and kept whole, but for the file's last line end",
                 "LONGERNAME\r\nSECOND LINE\n", Line(0, "tap Enter"), "LONGERNAME\r\nSECOND LINE",
                 "LONGERNAME\r\nSECOND LINE\n"},
        NameCase{"a line end that ends the file is not part of the name", "sam\n", Line(0, "tap Enter"), "sam",
                 "sam\n"},
        NameCase{"nor is a CR LF that ends it", "sam\r\n", Line(0, "tap Enter"), "sam", "sam\r\n"},
        NameCase{"only the one line end at the very end goes", "sam\n\n", Line(0, "tap Enter"), "sam\n", "sam\n\n"},
        NameCase{"a lone CR at the end stays", "sam\r", Line(0, "tap Enter"), "sam\r", "sam\r"},
        NameCase{"a line end alone is an empty name", "\n", Line(0, "tap Enter"), "", "\n"},
        NameCase{"255 letters and a line end keep all 255", std::string(255, 'Q') + "\r\n", Line(0, "tap Enter"),
                 std::string(255, 'Q'), std::string(255, 'Q') + "\r\n"},
        NameCase{"a longer file's cut is not its end", std::string(256, 'Q') + "\n", Line(0, "tap Enter"),
                 std::string(255, 'Q'), std::string(256, 'Q') + "\n"},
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
  EXPECT_EQ(after.st_ino, before.st_ino) << "not rewritten at all";
}

TEST_F(PlayerFileTest, ALongFileKeepsItsFirst255Characters) {
  std::string kept;
  for (int i = 0; i < 300; ++i) kept.push_back(static_cast<char>('A' + i % 26));
  WriteWholeFile(scratch_ / "player", kept);
  Start(Options() + Line(0, "tap Enter"));
  const TitleResult r = RunTitle();
  EXPECT_EQ(r.playerName, kept.substr(0, 255));
  EXPECT_EQ(ReadWholeFile(scratch_ / "player"), kept);
}

TEST_F(PlayerFileTest, AFailedWriteStopsTheProgramWithTheOldNameIntact) {
  WriteWholeFile(scratch_ / "player", "OLD");
  // The new name is written beside the old file first; a file size limit of nothing makes that write
  // fail, as a full disk would.
  Start(Options() + Line(0, "type NEW") + Line(300, "tap Enter"));
  int code = 0;
  {
    NoRoomToWrite full;
    ASSERT_TRUE(full.ok());
    try {
      RunTitle();
    } catch (const ProgramHalt& halt) {
      code = halt.code;
    }
  }
  EXPECT_EQ(code, ErrWriteFault) << "the failed write stops the program";
  EXPECT_EQ(ReadWholeFile(scratch_ / "player"), "OLD");
  EXPECT_EQ(FilesIn(scratch_), (std::vector<std::string>{"court.scn", "dunk.scn", "player"}))
      << "the half-written file is gone";
}

// Typing the kept name again is a name typed: the file is written anew (a new file in its place), and so
// a rewrite that cannot be done stops the game even then, with the name intact.
TEST_F(PlayerFileTest, TypingTheKeptNameAgainStillRewritesTheFile) {
  const auto player = scratch_ / "player";
  for (const bool room : {true, false}) {
    WriteWholeFile(player, "BIRD");
    struct stat before {};
    ASSERT_EQ(::stat(player.c_str(), &before), 0);
    Start(Options() + Line(0, "type Bird") + Line(300, "tap Enter"));
    int code = 0;
    {
      std::optional<NoRoomToWrite> full;
      if (!room) {
        full.emplace();
        ASSERT_TRUE(full->ok());
      }
      try {
        EXPECT_EQ(RunTitle().playerName, "BIRD");
      } catch (const ProgramHalt& halt) {
        code = halt.code;
      }
    }
    StopHeadless();
    struct stat after {};
    ASSERT_EQ(::stat(player.c_str(), &after), 0);
    EXPECT_EQ(ReadWholeFile(player), "BIRD");
    if (room) {
      EXPECT_EQ(code, 0);
      EXPECT_NE(after.st_ino, before.st_ino) << "the same name typed is written again";
    } else {
      EXPECT_EQ(code, ErrWriteFault) << "the rewrite that cannot be done stops the program";
      EXPECT_EQ(after.st_ino, before.st_ino) << "the old file stays in place";
    }
  }
}

TEST_F(PlayerFileTest, TheUsersDataFolderIsMadeOnTheFirstWriteAndReadNextTime) {
  // No "player" here and no data folder yet: the name typed makes ~/.local/share/rimblaze/player.
  Start(Options() + Line(0, "type Bird") + Line(300, "tap Enter"));
  RunTitle();
  EXPECT_EQ(ReadWholeFile(dataName()), "BIRD");
  struct stat folder {};
  ASSERT_EQ(::stat(dataName().parent_path().c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0777, 0700u) << "the data folder is the user's own";
  EXPECT_FALSE(std::filesystem::exists(scratch_ / "player"));
  StopHeadless();
  Start(Options() + Line(0, "tap Enter"));
  EXPECT_EQ(RunTitle().playerName, "BIRD") << "offered again on the next run";
}

TEST_F(PlayerFileTest, AnUnreadablePlayerFileStopsTheProgram) {
  ASSERT_EQ(::mkfifo((scratch_ / "player").c_str(), 0644), 0);  // nobody writes it: opening it would wait for good
  Start(Options() + Line(0, "tap Enter"));
  try {
    RunTitle();
    ADD_FAILURE() << "reading a FIFO as the name did not stop the program";
  } catch (const ProgramHalt& halt) {
    EXPECT_EQ(halt.code, ErrAccessDenied);
  }
}

TEST_F(PlayerFileTest, AFolderCalledPlayerIsNoNameFile) {
  std::filesystem::create_directory(scratch_ / "player");
  Start(Options() + Line(0, "type Bird") + Line(300, "tap Enter"));
  EXPECT_EQ(RunTitle().playerName, "BIRD");
  EXPECT_EQ(ReadWholeFile(dataName()), "BIRD") << "the name lives in the data folder";
  EXPECT_TRUE(std::filesystem::is_empty(scratch_ / "player"));
}

TEST_F(PlayerFileTest, KeysPressedDuringTheOptionsNeverReachTheName) {
  // Letters pressed while the options are up go to the key tables, not to the console.
  WriteWholeFile(scratch_ / "player", "KEEP");
  Start("4300 type QWE\n" + EnterTaps(4600, 5) + "5300 tap Enter\n");
  const TitleResult r = RunTitle();
  EXPECT_EQ(r.playerName, "KEEP");
  EXPECT_EQ(ReadWholeFile(scratch_ / "player"), "KEEP");
}

// The name row's pixels from x 200 to the right edge, as the visible page shows them now.
std::vector<std::uint8_t> NameRowPixels(int y) {
  std::vector<std::uint8_t> row;
  const std::uint8_t* page = PagePixels(VisualPage());
  for (int py = y - 20; py <= y + 20; ++py)
    for (int px = 200; px < ScreenWidth; ++px) row.push_back(page[py * ScreenWidth + px]);
  return row;
}

TEST_F(PlayerFileTest, WipingAndBackspaceLeaveNoTraceOfTheOldLetters) {
  WriteWholeFile(scratch_ / "player", "WWWWWW");
  RecordingHost& host = Start(Options() + Line(0, "type MAX") + Line(300, "tap Backspace") + Line(1000, "tap Enter"));
  SetTextStyle(2, 0, 8);
  const int y = 135 + TextHeight("M") + 25 + 200;
  std::vector<std::uint8_t> shown;
  host.onAdvance = [&](std::uint32_t now, std::uint32_t) {
    if (now == NameKeysMs + 600) shown = NameRowPixels(y);
  };
  const TitleResult r = RunTitle();
  EXPECT_EQ(r.playerName, "MA");
  // The same name drawn alone on a clear screen.
  ClearDevice();
  SetTextStyle(2, 0, 8);
  SetTextJustify(0, 1);
  SetColor(10);
  OutTextXY(260, static_cast<std::int16_t>(y), "MA");
  EXPECT_EQ(shown, NameRowPixels(y));
}

}  // namespace
