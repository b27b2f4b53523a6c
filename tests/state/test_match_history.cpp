// The match history: a match's line written and read back, damaged lines skipped with one warning
// each, lines appended whole after a crash's half line, the summary of a week of matches (and the
// program's --history on it), and the ear on the match events that writes the lines.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "state/history_observer.h"
#include "state/match_history.h"
#include "state/match_state.h"
#include "support/no_room_to_write.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

namespace {
fs::path Fresh(const std::string& name) { return FreshArtifactFolder("history", name); }
const fs::path Week = fs::path(RIMBLAZE_SOURCE_DIR) / "tests/history/week.tsv";

MatchRecord AMatch() {
  MatchRecord m;
  m.date = "2026-12-24";
  m.time = "14:03:59";
  m.result = MatchRecord::Result::Won;
  m.names = {"JORDAN", "CPU"};
  m.playTo = 11;
  m.speed = 6;
  m.skill = 1;
  m.winnersOuts = true;
  m.sound = false;
  m.sides[0] = SideFigures{11, 4, 9, 1, 3, 5};
  m.sides[1] = SideFigures{8, 4, 10, 0, 2, 1};
  return m;
}
}  // namespace

TEST(MatchHistory, ALineReadsBackAsItWasWritten) {
  const MatchRecord m = AMatch();
  const std::string line = HistoryLine(m);
  EXPECT_EQ(
      line,
      "2026-12-24\t14:03:59\twon\t1\tJORDAN\tCPU\t11\tFast\tHard\tyes\toff\t11\t8\t4\t9\t1\t3\t5\t4\t10\t0\t2\t1\n");
  MatchRecord back;
  ASSERT_TRUE(ParseHistoryLine(line.substr(0, line.size() - 1), back));
  EXPECT_EQ(HistoryLine(back), line);
  // A name that would break the columns or the line is written with spaces.
  MatchRecord odd = m;
  odd.names[0] = "A\tB\nC";
  const std::string oddLine = HistoryLine(odd);
  EXPECT_EQ(std::count(oddLine.begin(), oddLine.end(), '\n'), 1);
  ASSERT_TRUE(ParseHistoryLine(oddLine.substr(0, oddLine.size() - 1), back));
  EXPECT_EQ(back.names[0], "A B C");
}

TEST(MatchHistory, ADamagedLineIsSkippedWithOneWarning) {
  const std::string good = HistoryLine(AMatch());
  const std::string body = good.substr(0, good.size() - 1);
  struct Case {
    const char* what;
    std::string line;
  };
  const Case cases[] = {
      {"a column short", body.substr(0, body.rfind('\t'))},
      {"a column more", body + "\t0"},
      {"a bad date", "2026-12-2x" + body.substr(10)},
      {"a bad time", body.substr(0, 11) + "14:3:59" + body.substr(19)},
      {"a word for a number", body.substr(0, body.rfind('\t')) + "\tmany"},
      {"a result of its own", "2026-12-24\t14:03:59\tdrawn" + body.substr(23)},
      {"more made than tried",
       "2026-12-24\t14:03:59\twon\t1\tJORDAN\tCPU\t11\tFast\tHard\tyes\toff\t11\t8\t9\t4\t1\t3\t5\t4\t10\t0\t2\t1"},
      {"a speed of its own",
       "2026-12-24\t14:03:59\twon\t1\tJORDAN\tCPU\t11\tWarp\tHard\tyes\toff\t11\t8\t4\t9\t1\t3\t5\t4\t10\t0\t2\t1"},
      {"binary noise", std::string("\x01\x02\xff", 3)},
  };
  for (const Case& c : cases) {
    std::vector<std::string> warnings;
    const std::vector<MatchRecord> read = ReadHistory(HistoryHeader() + good + c.line + "\n" + good, "h.tsv", warnings);
    EXPECT_EQ(read.size(), 2u) << c.what;
    ASSERT_EQ(warnings.size(), 1u) << c.what;
    EXPECT_EQ(warnings[0], "h.tsv:3: a damaged line, skipped") << c.what;
  }
  // The last line cut off by a crash, with no line end, is damaged too, though its columns are all there.
  std::vector<std::string> warnings;
  EXPECT_EQ(ReadHistory(good + body, "h.tsv", warnings).size(), 1u);
  EXPECT_EQ(warnings, std::vector<std::string>{"h.tsv:2: a damaged line, skipped"});
}

TEST(MatchHistory, LinesAreAppendedWholeAfterACutOffLine) {
  const fs::path dir = Fresh("append");
  const fs::path file = dir / "data/rimblaze/history.tsv";
  const std::string line = HistoryLine(AMatch());
  ASSERT_EQ(AppendHistory(file.string(), line), "");  // folder and header made
  EXPECT_EQ(Slurp(file), HistoryHeader() + line);
  // A crash left half a line: the next line starts on a line of its own.
  std::ofstream(file, std::ios::app) << line.substr(0, 30);
  ASSERT_EQ(AppendHistory(file.string(), line), "");
  EXPECT_EQ(Slurp(file), HistoryHeader() + line + line.substr(0, 30) + "\n" + line);
  std::vector<std::string> warnings;
  EXPECT_EQ(ReadHistory(Slurp(file), file.string(), warnings).size(), 2u);
  EXPECT_EQ(warnings.size(), 1u);
  // Something not a plain file in its place is left alone.
  const fs::path pipe = dir / "pipe.tsv";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(AppendHistory(pipe.string(), line), "not a plain file");
  EXPECT_NE(AppendHistory("", line), "");
  // A full disk: nothing of the line stays.
  {
    NoRoomToWrite full;
    if (full.ok()) {
      EXPECT_NE(AppendHistory(file.string(), line), "");
    }
  }
  EXPECT_EQ(ReadHistory(Slurp(file), file.string(), warnings).size(), 2u);
}

TEST(MatchHistory, AWeekOfMatchesSumsUpAsAFanWantsIt) {
  std::vector<std::string> warnings;
  const std::vector<MatchRecord> week = ReadHistory(Slurp(Week), "history.tsv", warnings);
  EXPECT_TRUE(warnings.empty());
  ASSERT_EQ(week.size(), 14u);
  const std::string summary = HistorySummary(week, "history.tsv");
  EXPECT_EQ(summary, Slurp(fs::path(RIMBLAZE_SOURCE_DIR) / "tests/history/week.summary"));
  // The figures worked out by hand from the fixture's lines.
  EXPECT_NE(summary.find("all                    14     8     4     2\n"), std::string::npos);
  EXPECT_NE(summary.find("16.3 for, 13.3 against (12 played to the end)"), std::string::npos);
  EXPECT_NE(summary.find("best win              21-7 against Easy at Normal"), std::string::npos);
  EXPECT_NE(summary.find("longest winning run   3 matches"), std::string::npos);
  EXPECT_EQ(HistorySummary({}, "h.tsv"), "No matches played yet (they are kept in h.tsv).\n");
}

TEST(MatchHistory, TheProgramPrintsItAndWarnsOfADamagedLine) {
  const fs::path dir = Fresh("program");
  fs::create_directories(dir / "data/rimblaze");
  const fs::path file = dir / "data/rimblaze/history.tsv";
  const std::string week = Slurp(Week);
  const std::size_t third = week.find('\n', week.find('\n', week.find('\n') + 1) + 1);
  Put(file, week.substr(0, third + 1) + "2026-12-19\t08:1" + "\n" + week.substr(third + 1));
  const std::string cmd = "cd '" + dir.string() + "' && XDG_DATA_HOME='" + (dir / "data").string() + "' '" +
                          RIMBLAZE_BINARY "' --history >out.txt 2>err.txt";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(Slurp(dir / "err.txt"), "rimblaze: " + file.string() + ":4: a damaged line, skipped\n");
  std::vector<std::string> warnings;
  EXPECT_EQ(Slurp(dir / "out.txt"), HistorySummary(ReadHistory(week, file.string(), warnings), file.string()));
  // The history is the game's own file: no output may be written over it.
  Put(dir / "s.txt", "100 quit\n");
  const std::string over = "cd '" + dir.string() + "' && XDG_DATA_HOME='" + (dir / "data").string() + "' '" +
                           RIMBLAZE_BINARY "' --headless --script s.txt --trace '" + file.string() +
                           "' >out.txt 2>err.txt";
  const int refused = std::system(over.c_str());
  ASSERT_TRUE(WIFEXITED(refused));
  EXPECT_EQ(WEXITSTATUS(refused), 2);
  EXPECT_NE(Slurp(dir / "err.txt").find("is the game's match history"), std::string::npos) << Slurp(dir / "err.txt");
  EXPECT_EQ(Slurp(file).substr(0, 6), "# date");
  // No file yet: a word saying so, and success.
  fs::remove(file);
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(Slurp(dir / "out.txt"), "No matches played yet (they are kept in " + file.string() + ").\n");
}

TEST(MatchHistory, TheEarWritesALineAtEachEndAndMarksTheMatchesLeft) {
  std::vector<std::string> lines;
  SetHistorySink([&lines](const std::string& line) { lines.push_back(line); });
  ResetMatchStateForTest();
  auto& m = MatchState;
  m.PlayTo = 2;
  m.Speed = 2;
  m.CpuSkill = 3;
  m.SoundOn = 1;
  m.PlayerName = "ABC";
  HistoryMatchStarted();
  m.CpuScore = 2;
  m.FieldGoals[SideCpu] = ShotCounts{3, 1};
  m.Steals[SideHuman] = 2;
  HistoryTicked();
  HistoryMatchEnded();
  ASSERT_EQ(lines.size(), 1u);
  MatchRecord got;
  ASSERT_TRUE(ParseHistoryLine(lines[0].substr(0, lines[0].size() - 1), got));
  EXPECT_EQ(got.result, MatchRecord::Result::Lost);
  EXPECT_EQ(got.names[0], "ABC");
  EXPECT_EQ(got.playTo, 2);
  EXPECT_EQ(got.speed, 2);
  EXPECT_EQ(got.skill, 3);
  EXPECT_EQ(got.sides[1].score, 2);
  EXPECT_EQ(got.sides[1].fieldGoalsTried, 3);
  EXPECT_EQ(got.sides[1].fieldGoalsMade, 1);
  EXPECT_EQ(got.sides[0].steals, 2);
  // A match left with Esc: its line comes when the next begins, with the figures of its last tick.
  m.HumanScore = 1;
  m.CpuScore = 0;
  HistoryMatchStarted();
  m.HumanScore = 2;
  HistoryTicked();
  m.HumanScore = 0;  // the next match's set-up
  HistoryMatchStarted();
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_TRUE(ParseHistoryLine(lines[1].substr(0, lines[1].size() - 1), got));
  EXPECT_EQ(got.result, MatchRecord::Result::Left);
  EXPECT_EQ(got.sides[0].score, 2);
  // And one still open when the program ends.
  HistoryProgramEnds();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_NE(lines[2].find("\tleft\t"), std::string::npos);
  HistoryProgramEnds();  // nothing more
  EXPECT_EQ(lines.size(), 3u);
  // Without a sink (a headless run) nothing is heard.
  SetHistorySink(nullptr);
  HistoryMatchStarted();
  HistoryMatchEnded();
  HistoryProgramEnds();
  EXPECT_EQ(lines.size(), 3u);
  ResetMatchStateForTest();
}
