// The match history's lines: written whole, read back with damaged lines skipped, and summed up.
#include "state/match_history.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include "machine/files.h"
#include "machine/numbers.h"
#include "machine/platform.h"
#include "machine/printable.h"

namespace {
// Eleven fields describe the match and its settings, two hold the scores, and each of the two
// sides has five statistics: 11 + 2 + 10 = 23. ParseHistoryLine turns away a line with any other
// count, so the header, the writer and the parser have to change together.
constexpr std::size_t Columns = 23;
// Far beyond any real history (a line is about 100 bytes: some 600 000 matches).
constexpr std::size_t LongestHistory = std::size_t{64} << 20;

// These words are both stored in the file and shown in the summary, and ParseHistoryLine holds its
// own copy of the speed and skill words. A value outside the listed ones is written as the middle
// word, so a speed of 3 reads back as 4.
const char* SpeedName(int speed) { return speed == 2 ? "Slow" : speed == 6 ? "Fast" : "Normal"; }
const char* SkillName(int skill) { return skill == 1 ? "Hard" : skill == 3 ? "Easy" : "Medium"; }
const char* ResultName(MatchRecord::Result r) {
  return r == MatchRecord::Result::Won ? "won" : r == MatchRecord::Result::Lost ? "lost" : "left";
}

// A name as a field: what would break the line or the columns becomes a space.
std::string Field(const std::string& name) {
  std::string out = name;
  for (char& c : out)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return out;
}

// Empty fields are kept, so an empty name still holds its column: two tabs in a row give an empty
// string between them, and an empty line gives one empty field.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields;
  std::size_t from = 0;
  for (;;) {
    const std::size_t tab = line.find('\t', from);
    fields.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
    if (tab == std::string::npos) return fields;
    from = tab + 1;
  }
}

// high must not be negative, since it is passed on as an unsigned limit. On failure out keeps its
// old value.
bool Number(const std::string& s, int high, int& out) {
  std::uint64_t n = 0;
  if (!ParseDecimal(s, static_cast<std::uint64_t>(high), n)) return false;
  out = static_cast<int>(n);
  return true;
}

// In shape a 9 stands for any digit and every other character for itself, and the lengths must
// agree. Only the form is tested, not whether the date exists in the calendar.
bool Digits(const std::string& s, const char* shape) {
  if (s.size() != std::strlen(shape)) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (shape[i] == '9' ? (s[i] < '0' || s[i] > '9') : s[i] != shape[i]) return false;
  }
  return true;
}

// "12 of 30, 40.0 %", or "none" without any attempt.
std::string Shooting(int made, int tried) {
  if (tried == 0) return "none tried";
  char text[64];
  // The 100.0 comes first so that the division is done in floating point: 12 of 30 gives 1200.0 /
  // 30 = 40.0.
  std::snprintf(text, sizeof text, "%d of %d, %.1f %%", made, tried, 100.0 * made / tried);
  return text;
}

std::string Fixed(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// Text already as wide as the column comes back whole and pushes the rest of the row along. The
// size test also keeps the unsigned subtraction from wrapping round.
std::string Pad(const std::string& s, std::size_t width) {
  return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}
std::string PadLeft(const std::string& s, std::size_t width) {
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}
}  // namespace

// The leading # makes ReadHistory pass over this line, and the names follow the order in which
// HistoryLine writes the fields.
std::string HistoryHeader() {
  return "# date\ttime\tresult\tplayers\tname\topponent\tplay to\tspeed\tskill\twinner's outs\tsound"
         "\tscore\topponent's score\tfield goals\tattempts\t3-pointers\tattempts\tsteals"
         "\topponent's field goals\tattempts\t3-pointers\tattempts\tsteals\n";
}

// Only the names go through Field. Date and time are written as given, so they must already have
// the form ParseHistoryLine asks for, or the line is skipped on reading.
std::string HistoryLine(const MatchRecord& m) {
  std::string line = m.date + "\t" + m.time + "\t" + ResultName(m.result) + "\t" + std::to_string(m.players) + "\t" +
                     Field(m.names[0]) + "\t" + Field(m.names[1]) + "\t" + std::to_string(m.playTo) + "\t" +
                     SpeedName(m.speed) + "\t" + SkillName(m.skill) + "\t" + (m.winnersOuts ? "yes" : "no") + "\t" +
                     (m.sound ? "on" : "off");
  line += "\t" + std::to_string(m.sides[0].score) + "\t" + std::to_string(m.sides[1].score);
  for (const SideFigures& s : m.sides) {
    for (const int n : {s.fieldGoalsMade, s.fieldGoalsTried, s.threesMade, s.threesTried, s.steals})
      line += "\t" + std::to_string(n);
  }
  return line + "\n";
}

// m is reset and then filled field by field, so after a false return it may be half filled and
// must not be used.
bool ParseHistoryLine(const std::string& line, MatchRecord& m) {
  const std::vector<std::string> f = Split(line);
  if (f.size() != Columns) return false;
  m = MatchRecord{};
  if (!Digits(f[0], "9999-99-99") || !Digits(f[1], "99:99:99")) return false;
  m.date = f[0];
  m.time = f[1];
  if (f[2] == "won") {
    m.result = MatchRecord::Result::Won;
  } else if (f[2] == "lost") {
    m.result = MatchRecord::Result::Lost;
  } else if (f[2] == "left") {
    m.result = MatchRecord::Result::Left;
  } else {
    return false;
  }
  // Number only checks the upper limit given here, so a player count of 0 has to be turned away
  // separately.
  if (!Number(f[3], 2, m.players) || m.players < 1) return false;
  m.names = {f[4], f[5]};
  if (!Number(f[6], 32767, m.playTo)) return false;
  const std::string speeds[] = {"Slow", "Normal", "Fast"};
  const std::string skills[] = {"Hard", "Medium", "Easy"};
  // Zero marks a word not found. The position in the list gives the value: "Fast" at 2 becomes 2 +
  // 2 * 2 = 6, "Easy" at 2 becomes 3. HistorySummary uses both values as array indexes, so nothing
  // else may get through.
  m.speed = 0;
  m.skill = 0;
  for (int i = 0; i < 3; ++i) {
    if (f[7] == speeds[i]) m.speed = 2 + 2 * i;
    if (f[8] == skills[i]) m.skill = 1 + i;
  }
  if (m.speed == 0 || m.skill == 0) return false;
  if ((f[9] != "yes" && f[9] != "no") || (f[10] != "on" && f[10] != "off")) return false;
  m.winnersOuts = f[9] == "yes";
  m.sound = f[10] == "on";
  if (!Number(f[11], 32767, m.sides[0].score) || !Number(f[12], 32767, m.sides[1].score)) return false;
  // The statistics begin at field 13, after the two scores, and run to field 22. The column count
  // tested at the top keeps f[at++] within the vector.
  std::size_t at = 13;
  for (SideFigures& s : m.sides) {
    for (int* n : {&s.fieldGoalsMade, &s.fieldGoalsTried, &s.threesMade, &s.threesTried, &s.steals})
      if (!Number(f[at++], 32767, *n)) return false;
    if (s.fieldGoalsMade > s.fieldGoalsTried || s.threesMade > s.threesTried) return false;
  }
  return true;
}

std::vector<MatchRecord> ReadHistory(const std::string& text, const std::string& name,
                                     std::vector<std::string>& warnings) {
  std::vector<MatchRecord> matches;
  std::size_t from = 0;
  int lineNo = 0;
  while (from < text.size()) {
    const std::size_t end = text.find('\n', from);
    // Comments and blank lines are counted too, so the number in a warning is the line's place in
    // the file.
    ++lineNo;
    std::string line = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
    from = end == std::string::npos ? text.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    MatchRecord m;
    // A last line without its line end counts as damaged even if it would parse: a steals figure
    // of 12 cut to 1 still looks like a good number.
    if (end != std::string::npos && ParseHistoryLine(line, m)) {
      matches.push_back(m);
    } else {
      warnings.push_back(PrintablePath(name) + ":" + std::to_string(lineNo) + ": a damaged line, skipped");
    }
  }
  return matches;
}

std::string AppendHistory(const std::string& path, const std::string& line) {
  if (path.empty()) return "no data folder (neither XDG_DATA_HOME nor HOME is set)";
  // The search starts at 1 so that a leading slash is not taken for a folder. Parents come before
  // children: /a/b/history.tsv makes /a, then /a/b.
  for (std::size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
    platform::MakeFolder(path.substr(0, at));
  // Only a plain file is written, in one write that is whole or taken back, and on the disk before the
  // game goes on (in the browser: stored in its IndexedDB).
  return platform::AppendWhole(path, [&line](std::int64_t size, char last) {
    if (size == 0) return HistoryHeader() + line;
    return last != '\n' ? "\n" + line : line;  // keep the cut line apart
  });
}

// The matches are taken in file order, on which the date range, the winning run and the opponent's
// label depend. Skill must be 1 to 3 and speed 2, 4 or 6, as ParseHistoryLine ensures.
std::string HistorySummary(const std::vector<MatchRecord>& matches, const std::string& name) {
  if (matches.empty()) return "No matches played yet (they are kept in " + PrintablePath(name) + ").\n";
  std::string out = "RimBlaze: " + std::to_string(matches.size()) + (matches.size() == 1 ? " match" : " matches") +
                    " from " + matches.front().date + " to " + matches.back().date + " (" + PrintablePath(name) +
                    ")\n\n";
  struct Row {
    int played = 0, won = 0, lost = 0, left = 0;
  };
  auto count = [](Row& row, const MatchRecord& m) {
    ++row.played;
    if (m.result == MatchRecord::Result::Won) ++row.won;
    if (m.result == MatchRecord::Result::Lost) ++row.lost;
    if (m.result == MatchRecord::Result::Left) ++row.left;
  };
  std::array<Row, 3> bySkill{}, bySpeed{};
  Row all;
  for (const MatchRecord& m : matches) {
    count(bySkill[static_cast<std::size_t>(m.skill - 1)], m);
    // Speeds 2, 4 and 6 become indexes 0, 1 and 2.
    count(bySpeed[static_cast<std::size_t>(m.speed / 2 - 1)], m);
    count(all, m);
  }
  // The widths 18, 7, 6, 6 and 6 match the heading line below, so both have to change together.
  auto row = [](const std::string& label, const Row& r) {
    return Pad(label, 18) + PadLeft(std::to_string(r.played), 7) + PadLeft(std::to_string(r.won), 6) +
           PadLeft(std::to_string(r.lost), 6) + PadLeft(std::to_string(r.left), 6) + "\n";
  };
  out += Pad("", 18) + " played   won  lost  left\n";
  for (int i = 0; i < 3; ++i)
    out += row(std::string("against ") + SkillName(i + 1), bySkill[static_cast<std::size_t>(i)]);
  for (int i = 0; i < 3; ++i)
    out += row(std::string("at ") + SpeedName(2 + 2 * i), bySpeed[static_cast<std::size_t>(i)]);
  out += row("all", all) + "\n";

  // Points a match count the matches played to the end; shooting and steals count every match.
  int finished = 0;
  long pointsFor = 0, pointsAgainst = 0;
  std::array<SideFigures, 2> sum{};
  const MatchRecord* best = nullptr;
  int run = 0, longestRun = 0;
  for (const MatchRecord& m : matches) {
    if (m.result != MatchRecord::Result::Left) {
      ++finished;
      pointsFor += m.sides[0].score;
      pointsAgainst += m.sides[1].score;
    }
    for (std::size_t s = 0; s < 2; ++s) {
      sum[s].fieldGoalsMade += m.sides[s].fieldGoalsMade;
      sum[s].fieldGoalsTried += m.sides[s].fieldGoalsTried;
      sum[s].threesMade += m.sides[s].threesMade;
      sum[s].threesTried += m.sides[s].threesTried;
      sum[s].steals += m.sides[s].steals;
    }
    if (m.result == MatchRecord::Result::Won) {
      // run is raised before the comparison, so the current win is counted. Won, won, left, won
      // gives a longest run of 2, because a match that was left breaks the run just as a loss
      // does.
      longestRun = std::max(longestRun, ++run);
      const int margin = m.sides[0].score - m.sides[1].score;
      // The strict comparison keeps the earlier of two wins with equal margins. best points into
      // matches, which stays unchanged here.
      if (best == nullptr || margin > best->sides[0].score - best->sides[1].score) best = &m;
    } else {
      run = 0;
    }
  }
  const std::size_t label = 22;
  // When every match was left there is nothing to divide by, and the line is omitted.
  if (finished > 0)
    out += Pad("points a match", label) + Fixed(static_cast<double>(pointsFor) / finished) + " for, " +
           Fixed(static_cast<double>(pointsAgainst) / finished) + " against (" + std::to_string(finished) +
           " played to the end)\n";
  const std::string them = matches.back().players >= 2 ? "the second player" : "the computer";
  out += Pad("field goals", label) + Shooting(sum[0].fieldGoalsMade, sum[0].fieldGoalsTried) + "; " + them + " " +
         Shooting(sum[1].fieldGoalsMade, sum[1].fieldGoalsTried) + "\n";
  out += Pad("3-pointers", label) + Shooting(sum[0].threesMade, sum[0].threesTried) + "; " + them + " " +
         Shooting(sum[1].threesMade, sum[1].threesTried) + "\n";
  // Steals are averaged over all matches, those left included; the early return for an empty
  // history keeps the divisor above zero.
  out += Pad("steals", label) + std::to_string(sum[0].steals) + ", " +
         Fixed(static_cast<double>(sum[0].steals) / static_cast<double>(matches.size())) + " a match; " + them + " " +
         std::to_string(sum[1].steals) + "\n";
  if (best != nullptr) {
    out += Pad("best win", label) + std::to_string(best->sides[0].score) + "-" + std::to_string(best->sides[1].score) +
           " against " + SkillName(best->skill) + " at " + SpeedName(best->speed) + ", " + Printable(best->names[0]) +
           ", " + best->date + " " + best->time.substr(0, 5) + "\n";
  } else {
    out += Pad("best win", label) + "none yet\n";
  }
  out +=
      Pad("longest winning run", label) + std::to_string(longestRun) + (longestRun == 1 ? " match" : " matches") + "\n";
  return out;
}

// Warnings and errors go to stderr, so stdout carries the summary alone. Damaged lines do not
// change the exit code.
int PrintHistory(const std::string& path) {
  if (path.empty()) {
    std::fputs("rimblaze: no data folder (neither XDG_DATA_HOME nor HOME is set), so no match history\n", stderr);
    return 1;
  }
  std::string text;
  bool opened = false;
  // One byte beyond the limit is asked for, so that a file that is too long can be told from one
  // of exactly the limit.
  if (const int err = ReadWholeFile(path, text, opened, LongestHistory + 1); err != 0) {
    // A file that does not exist yet is no error: the text stays empty and the summary says that
    // no matches were played.
    if (opened || err != ENOENT) {
      std::fprintf(stderr, "rimblaze: cannot read %s: %s\n", PrintablePath(path).c_str(), std::strerror(err));
      return 1;
    }
    text.clear();
  }
  std::vector<std::string> warnings;
  if (text.size() > LongestHistory) {
    warnings.push_back(PrintablePath(path) + ": longer than " + std::to_string(LongestHistory >> 20) +
                       " MB; only the start is read");
    // If the cut falls inside a line, ReadHistory finds no line end there and reports that last
    // piece as damaged.
    text.resize(LongestHistory);
  }
  const std::vector<MatchRecord> matches = ReadHistory(text, path, warnings);
  for (const std::string& w : warnings) std::fprintf(stderr, "rimblaze: %s\n", w.c_str());
  std::fputs(HistorySummary(matches, path).c_str(), stdout);
  return 0;
}
