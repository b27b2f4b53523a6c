// The match history: a match's line written and read back, damaged lines skipped with one warning
// each, lines appended whole after a crash's half line, the summary of a week of matches (and the
// program's --history on it), and the ear on the match events that writes the lines.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "history/history_observer.h"
#include "history/match_history.h"
#include "state/match_listener.h"
#include "state/match_state.h"
#include "state/trace.h"
#include "support/no_room_to_write.h"
#include "support/test_game_binary.h"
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
  const std::string dataHome = "XDG_DATA_HOME='" + (dir / "data").string() + "'";
  const RunResult printed = RunGameBinary(dir, "--history", dataHome);
  EXPECT_EQ(printed.code, 0);
  EXPECT_EQ(printed.err, "rimblaze: " + file.string() + ":4: a damaged line, skipped\n");
  std::vector<std::string> warnings;
  EXPECT_EQ(printed.out, HistorySummary(ReadHistory(week, file.string(), warnings), file.string()));
  // The history is the game's own file: no output may be written over it.
  Put(dir / "s.txt", "100 quit\n");
  const RunResult refused = RunGameBinary(dir, "--headless --script s.txt --trace '" + file.string() + "'", dataHome);
  EXPECT_EQ(refused.code, 2);
  EXPECT_NE(refused.err.find("is the game's match history"), std::string::npos) << refused.err;
  EXPECT_EQ(Slurp(file).substr(0, 6), "# date");
  // No file yet: a word saying so, and success.
  fs::remove(file);
  const RunResult none = RunGameBinary(dir, "--history", dataHome);
  ASSERT_EQ(none.code, 0);
  EXPECT_EQ(none.out, "No matches played yet (they are kept in " + file.string() + ").\n");
}

namespace {
// The ear listening as the program sets it (the trace's routines tell it), its lines kept in lines, the
// match state at zero.
void EarWritingInto(std::vector<std::string>& lines) {
  SetHistorySink([&lines](const std::string& line) { lines.push_back(line); });
  SetMatchListener(&HistoryListener());
  ResetMatchStateForTest();
}
}  // namespace

TEST(MatchHistory, TheEarWritesALineAtEachEndAndMarksTheMatchesLeft) {
  std::vector<std::string> lines;
  EarWritingInto(lines);
  auto& m = MatchState;
  m.PlayTo = 2;
  m.Speed = 2;
  m.CpuSkill = 3;
  m.SoundOn = 1;
  m.PlayerName = "ABC";
  TraceMatchStart();
  m.CpuScore = 2;
  m.FieldGoals[SideCpu] = ShotCounts{3, 1};
  m.Steals[SideHuman] = 2;
  TraceTick();
  TraceMatchEnd();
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
  TraceMatchStart();
  m.HumanScore = 2;
  TraceTick();
  m.HumanScore = 0;  // the next match's set-up
  TraceMatchStart();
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
  TraceMatchStart();
  TraceMatchEnd();
  HistoryProgramEnds();
  EXPECT_EQ(lines.size(), 3u);
  SetMatchListener(nullptr);
  ResetMatchStateForTest();
}

namespace {
MatchRecord ATwoPlayerMatch() {
  MatchRecord m = AMatch();
  m.players = 2;
  m.names = {"AL", "BOB"};
  m.skill = 0;
  m.sides[1] = SideFigures{9, 2, 5, 1, 1, 4};
  return m;
}

// --history run on the history file in dir's data folder: the exit code, stdout and stderr.
RunResult RunHistory(const fs::path& dir) {
  return RunGameBinary(dir, "--history", "XDG_DATA_HOME='" + (dir / "data").string() + "' timeout 20");
}

// The line of a match of the given date with every figure at value (scores equal: "won" all the same).
std::string LineOf(const std::string& date, int value) {
  MatchRecord m = AMatch();
  m.date = date;
  m.sides[0] = m.sides[1] = SideFigures{value, value, value, value, value, value};
  return HistoryLine(m);
}
}  // namespace

// A line of two players names both, plays no skill, and reads back; an older game's line of two with a
// skill named still reads (the skill forgotten); a line of one without a skill is damaged.
TEST(MatchHistory, ALineOfTwoPlayersNamesBothAndNoSkill) {
  const std::string line = HistoryLine(ATwoPlayerMatch());
  EXPECT_EQ(line,
            "2026-12-24\t14:03:59\twon\t2\tAL\tBOB\t11\tFast\t-\tyes\toff\t11\t9\t4\t9\t1\t3\t5\t2\t5\t1\t1\t4\n");
  MatchRecord back;
  ASSERT_TRUE(ParseHistoryLine(line.substr(0, line.size() - 1), back));
  EXPECT_EQ(back.players, 2);
  EXPECT_EQ(back.skill, 0);
  EXPECT_EQ(back.names[1], "BOB");
  EXPECT_EQ(HistoryLine(back), line);
  struct Case {
    std::string line;
    bool good;
    int skill;
  };
  const std::string head = "2026-12-24\t14:03:59\twon\t", tail = "\t11\t9\t4\t9\t1\t3\t5\t2\t5\t1\t1\t4";
  const Case cases[] = {
      {head + "2\tAL\t\t11\tFast\tMedium\tyes\toff" + tail, true, 0},  // an older game's, the name left empty
      {head + "2\tAL\tBOB\t11\tFast\t-\tyes\toff" + tail, true, 0},
      {head + "1\tAL\tCPU\t11\tFast\t-\tyes\toff" + tail, false, 0},
      {head + "1\tAL\tCPU\t11\tFast\tEasy\tyes\toff" + tail, true, 3},
      {head + "2\tAL\tBOB\t11\tFast\tWild\tyes\toff" + tail, false, 0},
  };
  for (const Case& c : cases) {
    MatchRecord m;
    EXPECT_EQ(ParseHistoryLine(c.line, m), c.good) << c.line;
    if (c.good) {
      EXPECT_EQ(m.skill, c.skill) << c.line;
    }
  }
}

// A file read in pieces of any size reads as it does whole: a line cut between two pieces (wherever the
// reader's own block ends) is one line, never damaged.
TEST(MatchHistory, ReadInPiecesOfAnySizeEveryLineIsRead) {
  const std::string week = Slurp(Week) + HistoryLine(ATwoPlayerMatch()) + "not a match\n" + HistoryLine(AMatch());
  std::vector<std::string> wholeWarnings;
  const std::string whole = HistorySummary(ReadHistory(week, "h.tsv", wholeWarnings), "h.tsv");
  ASSERT_EQ(wholeWarnings, std::vector<std::string>{"h.tsv:17: a damaged line, skipped"});
  for (const std::size_t size : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{7}, std::size_t{64},
                                 std::size_t{101}, std::size_t{4096}}) {
    HistoryTally tally;
    HistoryReader reader("h.tsv", [&tally](const MatchRecord& m) { tally.Add(m); });
    for (std::size_t at = 0; at < week.size(); at += size)
      reader.Feed(week.data() + at, std::min(size, week.size() - at));
    reader.End();
    EXPECT_EQ(tally.Summary("h.tsv"), whole) << "pieces of " << size;
    EXPECT_EQ(reader.Warnings(), wholeWarnings) << "pieces of " << size;
  }
  // A line far longer than any match's is damaged, kept no longer than its first byte; a long comment is not.
  std::vector<std::string> warnings;
  const std::string good = HistoryLine(AMatch());
  EXPECT_EQ(
      ReadHistory(good + std::string(100000, 'x') + "\n# " + std::string(100000, 'y') + "\n" + good, "h.tsv", warnings)
          .size(),
      2u);
  EXPECT_EQ(warnings, std::vector<std::string>{"h.tsv:2: a damaged line, skipped"});
}

// The summary names the other side by each line's own mode: the computer's figures from the games of one,
// the second player's from the games of two, whichever line came last; the games of two have a row of
// their own, not a skill's.
TEST(MatchHistory, TheSummaryCountsEachLineByItsOwnMode) {
  std::vector<std::string> warnings;
  std::vector<MatchRecord> matches = ReadHistory(Slurp(Week), "history.tsv", warnings);
  MatchRecord two = ATwoPlayerMatch();
  two.date = "2026-12-25";
  two.sides[0].score = 30;  // the best win of all
  matches.push_back(two);
  const std::string summary = HistorySummary(matches, "history.tsv");
  // The week's own figures for the computer, as in week.summary; the one game of two for the second player.
  EXPECT_NE(summary.find("field goals           78 of 167, 46.7 %; the computer 60 of 149, 40.3 %; the second "
                         "player 2 of 5, 40.0 %\n"),
            std::string::npos)
      << summary;
  EXPECT_NE(summary.find("3-pointers            20 of 60, 33.3 %; the computer 16 of 45, 35.6 %; the second player "
                         "1 of 1, 100.0 %\n"),
            std::string::npos)
      << summary;
  EXPECT_NE(summary.find("steals                41, 2.7 a match; the computer 41; the second player 4\n"),
            std::string::npos)
      << summary;
  // The skills count the games of one only.
  EXPECT_NE(summary.find("against Hard            5     1     3     1\n"), std::string::npos) << summary;
  EXPECT_NE(summary.find("against Medium          6     4     1     1\n"), std::string::npos) << summary;
  EXPECT_NE(summary.find("two players             1     1     0     0\n"), std::string::npos) << summary;
  EXPECT_NE(summary.find("at Fast                 4     4     0     0\n"), std::string::npos) << summary;
  EXPECT_NE(summary.find("best win              30-9 against the second player BOB at Fast, AL, 2026-12-25 14:03\n"),
            std::string::npos)
      << summary;
  // Games of two alone: no word of the computer.
  const std::string alone = HistorySummary({two}, "h.tsv");
  EXPECT_EQ(alone.find("computer"), std::string::npos) << alone;
  EXPECT_NE(alone.find("steals                5, 5.0 a match; the second player 4\n"), std::string::npos) << alone;
}

// The ear of a game of two writes the second player's name and no skill, from MatchState alone.
TEST(MatchHistory, TheEarWritesAGameOfTwoAsTwoPlayers) {
  std::vector<std::string> lines;
  EarWritingInto(lines);
  auto& m = MatchState;
  for (const bool two : {true, false}) {
    m.TwoPlayers = two ? 1 : 0;
    m.PlayerName = "AL";
    m.SecondName = "BOB";
    m.CpuSkill = 1;
    TraceMatchStart();
    m.HumanScore = 21;
    TraceMatchEnd();
  }
  ASSERT_EQ(lines.size(), 2u);
  MatchRecord got;
  ASSERT_TRUE(ParseHistoryLine(lines[0].substr(0, lines[0].size() - 1), got)) << lines[0];
  EXPECT_EQ(got.players, 2);
  EXPECT_EQ(got.names[0], "AL");
  EXPECT_EQ(got.names[1], "BOB");
  EXPECT_NE(lines[0].find("\t-\t"), std::string::npos) << lines[0];
  ASSERT_TRUE(ParseHistoryLine(lines[1].substr(0, lines[1].size() - 1), got)) << lines[1];
  EXPECT_EQ(got.players, 1);
  EXPECT_EQ(got.names[1], "CPU");
  EXPECT_EQ(got.skill, 1);
  SetHistorySink(nullptr);
  SetMatchListener(nullptr);
  ResetMatchStateForTest();
}

// --history on files no game would leave, each made here: refused at once, told in a few lines, read
// whole however long, summed without overflowing, laid out in columns that never run together.
TEST(MatchHistory, TheProgramReadsAnyFileBoundedAndWhole) {
  // Far beyond the old limit of a read, and made in a temporary folder that goes with the test.
  char tmpl[] = "/tmp/rimblaze-history-XXXXXX";
  ASSERT_NE(::mkdtemp(tmpl), nullptr);
  const fs::path tmp = tmpl;
  struct Case {
    const char* what;
    std::function<void(const fs::path& file)> make;
    int code;
    std::vector<std::string> err;  // every line of stderr, after "rimblaze: ", the file's path for FILE
    std::vector<std::string> out;  // what stdout must hold
  };
  const std::string good = HistoryLine(AMatch());
  const Case cases[] = {
      {"a FIFO",
       [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
       1,
       {"cannot read FILE: not a regular file"},
       {}},
      {"a device",
       [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
       1,
       {"cannot read FILE: not a regular file"},
       {}},
      {"four million damaged lines",
       [&good](const fs::path& f) {
         std::string text = good;
         for (int i = 0; i < 4 << 20; ++i) text += "x\n";
         Put(f, text + good);
       },
       0,
       {"FILE:2: a damaged line, skipped", "FILE:3: a damaged line, skipped", "FILE:4: a damaged line, skipped",
        "FILE:5: a damaged line, skipped", "FILE:6: a damaged line, skipped", "FILE: and 4194299 more"},
       {"RimBlaze: 2 matches from 2026-12-24 to 2026-12-24"}},
      {"longer than 64 MB, a line across every limit, the newest last",
       [](const fs::path& f) {
         std::ofstream out(f, std::ios::binary);
         out << LineOf("2020-01-01", 1);
         const std::string comment = "#" + std::string(998, '-') + "\n";
         std::string block;
         while (block.size() < (std::size_t{1} << 20)) block += comment;
         std::size_t size = LineOf("2020-01-01", 1).size();
         while (size + block.size() < (std::size_t{64} << 20) - 50) {
           out << block;
           size += block.size();
         }
         out << std::string((std::size_t{64} << 20) - 50 - size - 1, '#') << "\n";
         out << LineOf("2023-06-15", 2);  // across the 64 MB mark and a 64 KB block's end
         for (int i = 0; i < 8; ++i) out << block;
         out << LineOf("2026-12-31", 3);  // the match just played
       },
       0,
       {},
       {"RimBlaze: 3 matches from 2020-01-01 to 2026-12-31", "steals                6, 2.0 a match; the computer 6\n"}},
      {"100 000 matches of the highest figures",
       [](const fs::path& f) {
         const std::string line = LineOf("2026-12-24", 32767);
         std::string text;
         for (int i = 0; i < 100000; ++i) text += line;
         Put(f, text);
       },
       0,
       {},
       {"                   played    won   lost   left\n", "all                100000 100000      0      0\n",
        "points a match        32767.0 for, 32767.0 against (100000 played to the end)\n",
        "field goals           3276700000 of 3276700000, 100.0 %; the computer 3276700000 of 3276700000, 100.0 %\n",
        "steals                3276700000, 32767.0 a match; the computer 3276700000\n"}},
  };
  for (const Case& c : cases) {
    const fs::path dir = tmp / "case";
    fs::remove_all(dir);
    fs::create_directories(dir / "data/rimblaze");
    const fs::path file = dir / "data/rimblaze/history.tsv";
    c.make(file);
    const RunResult p = RunHistory(dir);
    EXPECT_EQ(p.code, c.code) << c.what << "\n" << p.err;
    std::string want;
    for (std::string e : c.err) want += "rimblaze: " + e.replace(e.find("FILE"), 4, file.string()) + "\n";
    EXPECT_EQ(p.err, want) << c.what;
    for (const std::string& o : c.out) EXPECT_NE(p.out.find(o), std::string::npos) << c.what << "\n" << p.out;
  }
  fs::remove_all(tmp);
}
