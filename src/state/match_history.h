// The record of every match: one tab-separated line per match in history.tsv (when, the names, the
// number of players, the settings, the final score, both sides' statistics, and whether it was played
// to the end or left), appended whole so that a crash never leaves half a line; and what
// `rimblaze --history` makes of it. The game knows nothing of it: the lines come from the match events
// (history_observer.h).
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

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
  int skill = 2;  // 1 Hard, 2 Medium, 3 Easy
  bool winnersOuts = false;
  bool sound = true;
  std::array<SideFigures, 2> sides;  // the first side's, the second's
};

// The first line of a new history file: a comment naming the columns.
std::string HistoryHeader();
// The match as one line of the file, its line end included; tabs and line ends in a name become spaces.
std::string HistoryLine(const MatchRecord& match);
// Reads one line (without its line end); false for a damaged one.
bool ParseHistoryLine(const std::string& line, MatchRecord& match);
// Reads a whole file's text: every good line in order; each damaged line adds one warning naming the
// file (name) and the line. A file cut off in the middle of its last line has that line damaged.
std::vector<MatchRecord> ReadHistory(const std::string& text, const std::string& name,
                                     std::vector<std::string>& warnings);
// Appends the line to the file at path (made, with its folder and the header, when missing) in one
// write; a file whose last line was cut off gets a line end first, so the new line stays whole. Empty
// when it was written, else why not.
std::string AppendHistory(const std::string& path, const std::string& line);
// What a fan wants to see of the matches: played, won and lost against each skill and at each speed,
// points for and against a match, shooting, steals, the best win and the longest winning run.
std::string HistorySummary(const std::vector<MatchRecord>& matches, const std::string& name);
// --history: reads the file at path and prints its summary (warnings on stderr); the exit code.
int PrintHistory(const std::string& path);
