// The record of every match: one tab-separated line per match in history.tsv (when, the names, the
// number of players, the settings, the final score, both sides' statistics, and whether it was played
// to the end or left), appended whole so that a crash never leaves half a line; and what
// `rimblaze --history` makes of it. The game knows nothing of it: the lines come from the match events
// (history_observer.h).
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "machine/warnings.h"

// One side's figures of a match, as the statistics screen counts them.
struct SideFigures {
  int score = 0;
  int fieldGoalsMade = 0, fieldGoalsTried = 0;  // two-point shots
  int threesMade = 0, threesTried = 0;
  int steals = 0;
};

struct MatchRecord {
  std::string date;                                                            // 2026-12-24
  std::string time;                                                            // 14:03:59
  enum class Result : std::uint8_t { Won, Lost, Left } result = Result::Left;  // the first side's
  int players = 1;
  std::array<std::string, 2> names;  // the first side's (the player's), the second's ("CPU" for the computer)
  int playTo = 21;
  int speed = 4;  // 2 Slow, 4 Normal, 6 Fast
  int skill = 2;  // 1 Hard, 2 Medium, 3 Easy; 0 in a game of two, where no skill is played ("-")
  bool winnersOuts = false;
  bool sound = true;
  std::array<SideFigures, 2> sides;  // the first side's, the second's
};

// The first line of a new history file: a comment naming the columns.
std::string HistoryHeader();
// The match as one line of the file, its line end included; tabs and line ends in a name become spaces.
std::string HistoryLine(const MatchRecord& match);
// Reads one line (without its line end); false for a damaged one. A line of two players has "-" for its
// skill (a skill named there by an older game is let pass and forgotten).
bool ParseHistoryLine(const std::string& line, MatchRecord& match);

// Reads a history as it comes, in pieces of any size (a file of any length in bounded memory): each good
// line goes to take, in order; each damaged line is one warning naming the file (name) and the line, the
// first few told and the rest counted. A line far longer than any match's is damaged without being kept.
class HistoryReader {
 public:
  HistoryReader(std::string name, std::function<void(const MatchRecord&)> take);
  // The next piece of the file; a line may be cut anywhere between two pieces.
  void Feed(const char* data, std::size_t size);
  // The end of the file: a last line cut off in its middle (no line end) is damaged.
  void End();
  // The warnings to print (capped: "NAME: and N more").
  std::vector<std::string> Warnings() const { return warnings_.Lines(name_); }

 private:
  void Line(std::string_view line);
  void Damaged();  // the line just counted is damaged

  std::string name_;
  std::function<void(const MatchRecord&)> take_;
  std::string partial_;    // the line begun in an earlier piece
  bool overlong_ = false;  // it is longer than any match's line: only its end is looked for
  std::uint64_t lineNo_ = 0;
  CappedWarnings warnings_;
};

// Reads a whole file's text with HistoryReader: every good line in order; the warnings (capped) added.
std::vector<MatchRecord> ReadHistory(const std::string& text, const std::string& name,
                                     std::vector<std::string>& warnings);
// Appends the line to the file at path (made, with its folder and the header, when missing) in one
// write; a file whose last line was cut off gets a line end first, so the new line stays whole. Empty
// when it was written, else why not.
std::string AppendHistory(const std::string& path, const std::string& line);

// What a fan wants to see of the matches, summed as they are read (any number, in bounded memory, with
// 64-bit sums): played, won and lost against each skill, in games of two and at each speed, points for
// and against a match, shooting, steals (the other side's figures as the computer's or the second
// player's by each line's own mode), the best win and the longest winning run.
class HistoryTally {
 public:
  // One match more, in the file's order.
  void Add(const MatchRecord& match);
  // The summary; name is where the matches are kept, as the summary names it.
  std::string Summary(const std::string& name) const;

 private:
  struct Row {
    std::int64_t played = 0, won = 0, lost = 0, left = 0;
    void Count(MatchRecord::Result result);
  };
  struct Sums {
    std::int64_t fieldGoalsMade = 0, fieldGoalsTried = 0, threesMade = 0, threesTried = 0, steals = 0;
    void Add(const SideFigures& side);
  };
  std::array<Row, 3> bySkill_{}, bySpeed_{};
  Row twoPlayers_, all_;
  std::string firstDate_, lastDate_;
  std::int64_t finished_ = 0, pointsFor_ = 0, pointsAgainst_ = 0;
  Sums own_;
  std::array<Sums, 2> other_{};                // the computer's (games of one), the second player's
  std::array<std::int64_t, 2> linesOfMode_{};  // lines of one player and of two
  bool hasBest_ = false;
  MatchRecord best_;
  std::int64_t run_ = 0, longestRun_ = 0;
};

// The summary of the matches, as HistoryTally makes it.
std::string HistorySummary(const std::vector<MatchRecord>& matches, const std::string& name);
// --history: reads the file at path whole, in pieces (only a regular file: a FIFO or a device is refused
// at once), and prints its summary (warnings on stderr); the exit code.
int PrintHistory(const std::string& path);
