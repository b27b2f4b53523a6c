// The match history's lines: written whole, read back with damaged lines skipped, and summed up.
#include "history/match_history.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "machine/files.h"
#include "machine/numbers.h"
#include "machine/platform.h"
#include "machine/printable.h"
#include "state/setting_names.h"

namespace {
// Eleven fields about the match, two scores, then five figures for each of the two sides: 11 + 2 +
// 10 = 23. HistoryHeader, HistoryLine and ParseHistoryLine must agree on this count and on the
// order, since a line that splits into any other number of fields is rejected.
constexpr std::size_t Columns = 23;
// Far beyond any match's line (about 100 bytes; two names of 255 bytes each stay under 700).
constexpr std::size_t LongestLine = 4096;

// Speed 2, 4 or 6 and skill 1 to 3 by their names; a game of two has no skill ("-").
const char* SpeedName(int speed) { return SpeedNames[speed == 2 ? 0 : speed == 6 ? 2 : 1]; }
// Skill 1 maps to index 0 and 3 to index 2; 2 and every value not tested for take the middle name,
// so the index stays within the three names.
const char* SkillName(int skill) { return skill == 0 ? "-" : SkillNames[skill == 1 ? 0 : skill == 3 ? 2 : 1]; }
// These three words are the ones ParseHistoryLine accepts; a word changed here alone would make
// the new lines read back as damaged.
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

// Empty fields are kept, so a line with n tabs gives n + 1 fields: "a", tab, tab, "b" gives "a",
// "" and "b". An empty player name therefore still holds its column.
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

// On failure out keeps its earlier value. The callers pass 2 or 32767 as high, so an accepted
// number fits an int.
bool Number(const std::string& s, int high, int& out) {
  std::uint64_t n = 0;
  if (!ParseDecimal(s, static_cast<std::uint64_t>(high), n)) return false;
  out = static_cast<int>(n);
  return true;
}

// In shape a '9' stands for any digit and every other character for itself. Only the form is
// compared, not the calendar: "2024-13-45" fits "9999-99-99".
bool Digits(const std::string& s, const char* shape) {
  if (s.size() != std::strlen(shape)) return false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (shape[i] == '9' ? (s[i] < '0' || s[i] > '9') : s[i] != shape[i]) return false;
  }
  return true;
}

// "12 of 30, 40.0 %", or "none" without any attempt.
std::string Shooting(std::int64_t made, std::int64_t tried) {
  if (tried == 0) return "none tried";
  char text[96];
  std::snprintf(text, sizeof text, "%lld of %lld, %.1f %%", static_cast<long long>(made), static_cast<long long>(tried),
                100.0 * static_cast<double>(made) / static_cast<double>(tried));
  return text;
}

// One digit after the point, for the averages in the summary: 43 points in 2 matches give "21.5".
std::string Fixed(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

// Text as long as the width or longer comes back whole, never cut. The comparison has to come
// first, because width - s.size() is unsigned and would wrap round to a huge count.
std::string Pad(const std::string& s, std::size_t width) {
  return s.size() >= width ? s : s + std::string(width - s.size(), ' ');
}
std::string PadLeft(const std::string& s, std::size_t width) {
  return s.size() >= width ? s : std::string(width - s.size(), ' ') + s;
}
}  // namespace

// The leading '#' makes the reader pass over this line as a comment, so the column titles are for
// people only and are not checked when the file is read.
std::string HistoryHeader() {
  return "# date\ttime\tresult\tplayers\tname\topponent\tplay to\tspeed\tskill\twinner's outs\tsound"
         "\tscore\topponent's score\tfield goals\tattempts\t3-pointers\tattempts\tsteals"
         "\topponent's field goals\tattempts\t3-pointers\tattempts\tsteals\n";
}

// The fields are written in the order in which ParseHistoryLine takes them by index. The closing
// line end matters too: HistoryReader::End treats a last line without one as cut off.
std::string HistoryLine(const MatchRecord& m) {
  std::string line = m.date + "\t" + m.time + "\t" + ResultName(m.result) + "\t" + std::to_string(m.players) + "\t" +
                     Field(m.names[0]) + "\t" + Field(m.names[1]) + "\t" + std::to_string(m.playTo) + "\t" +
                     SpeedName(m.speed) + "\t" + SkillName(m.skill) + "\t" + (m.winnersOuts ? "yes" : "no") + "\t" +
                     (m.sound ? "on" : "off");
  line += "\t" + std::to_string(m.sides[0].score) + "\t" + std::to_string(m.sides[1].score);
  // The player's own five figures come first, then the other side's, after both scores; the
  // parser's loop from field 13 walks the same order.
  for (const SideFigures& s : m.sides) {
    for (const int n : {s.fieldGoalsMade, s.fieldGoalsTried, s.threesMade, s.threesTried, s.steals})
      line += "\t" + std::to_string(n);
  }
  return line + "\n";
}

// Returns false at the first field that does not fit, by which time m may be reset and partly
// filled, so the caller may use m only after true. What passes here is what HistoryTally::Add
// relies on for its array indices.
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
  // The upper limit of 2 and the test against 1 leave only one or two players.
  if (!Number(f[3], 2, m.players) || m.players < 1) return false;
  m.names = {f[4], f[5]};
  if (!Number(f[6], 32767, m.playTo)) return false;
  // Speed 0 means that no name has matched yet; the real speeds are 2, 4 and 6.
  m.speed = 0;
  m.skill = 0;
  // Kept apart from m.skill, which is set back to 0 for two players and could then no longer show
  // whether the field held a known name.
  bool skillNamed = false;
  for (int i = 0; i < 3; ++i) {
    const auto at = static_cast<std::size_t>(i);
    // The inverse of SpeedName: positions 0, 1 and 2 give speeds 2, 4 and 6. The next line does
    // the same for skills 1 to 3.
    if (f[7] == SpeedNames[at]) m.speed = 2 + 2 * i;
    if (f[8] == SkillNames[at]) m.skill = 1 + i;
    skillNamed = skillNamed || f[8] == SkillNames[at];
  }
  // Two players play no skill: "-", or the skill an older game wrote there, forgotten.
  if (m.players == 2) m.skill = 0;
  // The "-" is accepted for two players only. A match against the computer must name its skill,
  // which keeps m.skill between 1 and 3 there.
  if (m.speed == 0 || !(m.players == 2 ? skillNamed || f[8] == "-" : skillNamed)) return false;
  if ((f[9] != "yes" && f[9] != "no") || (f[10] != "on" && f[10] != "off")) return false;
  m.winnersOuts = f[9] == "yes";
  m.sound = f[10] == "on";
  if (!Number(f[11], 32767, m.sides[0].score) || !Number(f[12], 32767, m.sides[1].score)) return false;
  std::size_t at = 13;
  for (SideFigures& s : m.sides) {
    for (int* n : {&s.fieldGoalsMade, &s.fieldGoalsTried, &s.threesMade, &s.threesTried, &s.steals})
      if (!Number(f[at++], 32767, *n)) return false;
    // More made than tried cannot be a true count, and refusing it keeps the percentages in the
    // summary at 100 or below.
    if (s.fieldGoalsMade > s.fieldGoalsTried || s.threesMade > s.threesTried) return false;
  }
  return true;
}

HistoryReader::HistoryReader(std::string name, std::function<void(const MatchRecord&)> take)
    : name_(std::move(name)), take_(std::move(take)) {}

// The pieces may break the text anywhere, even inside a line. The unfinished start waits in
// partial_ until a later piece brings its line end: "ab" and then "c\nd" delivers the line "abc"
// and leaves "d" waiting. End must follow the last piece.
void HistoryReader::Feed(const char* data, std::size_t size) {
  const std::string_view piece(data, size);
  std::size_t from = 0;
  while (from < piece.size()) {
    const std::size_t end = piece.find('\n', from);
    const std::string_view part =
        piece.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
    from = end == std::string_view::npos ? piece.size() : end + 1;
    if (!overlong_) {
      // Tested before anything is appended, so partial_ never grows past LongestLine, however long
      // a line in the file is.
      if (partial_.size() + part.size() > LongestLine) {
        // Only its first byte is kept, which says whether it is a comment.
        overlong_ = true;
        if (partial_.empty()) partial_.assign(part.substr(0, 1));
        partial_.resize(std::min<std::size_t>(partial_.size(), 1));
      } else if (end != std::string_view::npos && partial_.empty()) {
        Line(part);  // the usual case: a whole line in this piece, never copied
        continue;
      } else {
        partial_.append(part);
      }
    }
    // The line goes on in the next piece. Both partial_ and overlong_ must survive this return, so
    // that the rest of an overlong line is skipped as well.
    if (end == std::string_view::npos) return;
    if (overlong_) {
      // An overlong line never reaches Line, which does the counting for the others, so it is
      // counted here to keep later line numbers right.
      ++lineNo_;
      if (partial_.empty() || partial_[0] != '#') Damaged();
    } else {
      Line(partial_);
    }
    partial_.clear();
    overlong_ = false;
  }
}

void HistoryReader::Damaged() {
  // Only the few told are worded: a file of millions of damaged lines costs a count for the rest.
  warnings_.Add(warnings_.WouldKeep()
                    ? PrintablePath(name_) + ":" + std::to_string(lineNo_) + ": a damaged line, skipped"
                    : std::string());
}

// Comments and empty lines are counted before they are skipped, so the number in a warning is the
// line's place in the file. A '\r' before the line end is dropped, or it would stay attached to
// the last figure.
void HistoryReader::Line(std::string_view text) {
  ++lineNo_;
  if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
  if (text.empty() || text[0] == '#') return;
  MatchRecord m;
  if (ParseHistoryLine(std::string(text), m))
    take_(m);
  else
    Damaged();
}

void HistoryReader::End() {
  // A line with no line end was cut off (a crash in the middle of a write): damaged, though its columns
  // may all be there.
  if (partial_.empty() && !overlong_) return;
  ++lineNo_;
  std::string_view text = partial_;
  // Of an overlong line only the first byte is left, so a '\r' there is its beginning and not a
  // line end; it stays, and the line is reported.
  if (!overlong_ && !text.empty() && text.back() == '\r') text.remove_suffix(1);
  if (!text.empty() && text[0] != '#') Damaged();
  partial_.clear();
  overlong_ = false;
}

// The whole text goes in as a single piece, and End then deals with a last line that has no line
// end. Warnings are added after those the caller already has.
std::vector<MatchRecord> ReadHistory(const std::string& text, const std::string& name,
                                     std::vector<std::string>& warnings) {
  std::vector<MatchRecord> matches;
  HistoryReader reader(name, [&matches](const MatchRecord& m) { matches.push_back(m); });
  reader.Feed(text.data(), text.size());
  reader.End();
  for (std::string& w : reader.Warnings()) warnings.push_back(std::move(w));
  return matches;
}

std::string AppendHistory(const std::string& path, const std::string& line) {
  if (path.empty()) return "no data folder (neither XDG_DATA_HOME nor HOME is set)";
  // The search starts at 1 to pass over a leading slash. For "/a/b/history.tsv" it makes "/a" and
  // then "/a/b", parents first. The results are not looked at here; what the function returns
  // comes from the append.
  for (std::size_t at = path.find('/', 1); at != std::string::npos; at = path.find('/', at + 1))
    platform::MakeFolder(path.substr(0, at));
  // Only a plain file is written, in one write that is whole or taken back, and on the disk before the
  // game goes on (in the browser: stored in its IndexedDB).
  return platform::AppendWhole(path, [&line](std::int64_t size, char last) {
    // The header and the first match go out together in the same write.
    if (size == 0) return HistoryHeader() + line;
    return last != '\n' ? "\n" + line : line;  // keep the cut line apart
  });
}

void HistoryTally::Row::Count(MatchRecord::Result result) {
  ++played;
  if (result == MatchRecord::Result::Won) ++won;
  if (result == MatchRecord::Result::Lost) ++lost;
  if (result == MatchRecord::Result::Left) ++left;
}

// The score is left out on purpose of these sums: points are added up separately, for finished
// matches only, while these figures count every match.
void HistoryTally::Sums::Add(const SideFigures& side) {
  fieldGoalsMade += side.fieldGoalsMade;
  fieldGoalsTried += side.fieldGoalsTried;
  threesMade += side.threesMade;
  threesTried += side.threesTried;
  steals += side.steals;
}

// Matches must come in the order they were played, since the dates and the winning run follow the
// order of the calls. Speed must be 2, 4 or 6, and with one player skill must be 1 to 3, because
// both become array indices unchecked.
void HistoryTally::Add(const MatchRecord& m) {
  // This has to run before all_.Count below, which ends the state of no matches played.
  if (all_.played == 0) firstDate_ = m.date;
  lastDate_ = m.date;
  const bool two = m.players >= 2;
  if (two)
    twoPlayers_.Count(m.result);
  else
    bySkill_[static_cast<std::size_t>(m.skill - 1)].Count(m.result);
  // Speeds 2, 4 and 6 become rows 0, 1 and 2; for speed 6 that is 6 / 2 - 1 = 2.
  bySpeed_[static_cast<std::size_t>(m.speed / 2 - 1)].Count(m.result);
  all_.Count(m.result);
  // Points a match count the matches played to the end; shooting and steals count every match.
  if (m.result != MatchRecord::Result::Left) {
    ++finished_;
    pointsFor_ += m.sides[0].score;
    pointsAgainst_ += m.sides[1].score;
  }
  own_.Add(m.sides[0]);
  // Index 0 gathers the computer's figures and 1 the second player's, so that Summary can report
  // them apart.
  other_[two ? 1 : 0].Add(m.sides[1]);
  ++linesOfMode_[two ? 1 : 0];
  if (m.result == MatchRecord::Result::Won) {
    // The run is raised before it is compared, so this win counts. A match that was left breaks
    // the run just as a loss does.
    longestRun_ = std::max(longestRun_, ++run_);
    const int margin = m.sides[0].score - m.sides[1].score;
    // Only a larger margin replaces the best win, so of two equal ones the earlier stays: after
    // 21-15, a later 21-15 changes nothing.
    if (!hasBest_ || margin > best_.sides[0].score - best_.sides[1].score) {
      hasBest_ = true;
      best_ = m;
    }
  } else {
    run_ = 0;
  }
}

std::string HistoryTally::Summary(const std::string& name) const {
  // Returning here also keeps the steals average below from dividing by zero.
  if (all_.played == 0) return "No matches played yet (they are kept in " + PrintablePath(name) + ").\n";
  std::string out = "RimBlaze: " + std::to_string(all_.played) + (all_.played == 1 ? " match" : " matches") + " from " +
                    firstDate_ + " to " + lastDate_ + " (" + PrintablePath(name) + ")\n\n";
  // The columns widen for counts of six figures and more, so that they never run together.
  const std::size_t digits = std::to_string(all_.played).size();
  // One more than the digits of the total, which no count in the table exceeds, leaves at least
  // one space before each number. With 123456 matches both widths are 7.
  const std::size_t playedWidth = std::max<std::size_t>(7, digits + 1), width = std::max<std::size_t>(6, digits + 1);
  auto row = [&](const std::string& label, const Row& r) {
    return Pad(label, 18) + PadLeft(std::to_string(r.played), playedWidth) + PadLeft(std::to_string(r.won), width) +
           PadLeft(std::to_string(r.lost), width) + PadLeft(std::to_string(r.left), width) + "\n";
  };
  out += Pad("", 18) + PadLeft("played", playedWidth) + PadLeft("won", width) + PadLeft("lost", width) +
         PadLeft("left", width) + "\n";
  for (int i = 0; i < 3; ++i)
    out += row(std::string("against ") + SkillName(i + 1), bySkill_[static_cast<std::size_t>(i)]);
  if (twoPlayers_.played > 0) out += row("two players", twoPlayers_);
  for (int i = 0; i < 3; ++i)
    out += row(std::string("at ") + SpeedName(2 + 2 * i), bySpeed_[static_cast<std::size_t>(i)]);
  out += row("all", all_) + "\n";

  const std::size_t label = 22;
  // When every match was left there is no finished one to divide by, and the line is omitted.
  if (finished_ > 0)
    out += Pad("points a match", label) + Fixed(static_cast<double>(pointsFor_) / static_cast<double>(finished_)) +
           " for, " + Fixed(static_cast<double>(pointsAgainst_) / static_cast<double>(finished_)) + " against (" +
           std::to_string(finished_) + " played to the end)\n";
  // The other side's figures, named by the mode of the lines they come from.
  const char* const them[] = {"the computer", "the second player"};
  // Adds a part only for a mode that has matches, each led by "; ", so a history of computer
  // matches alone never mentions a second player.
  auto others = [&](const std::function<std::string(const Sums&)>& figure) {
    std::string text;
    for (std::size_t mode = 0; mode < 2; ++mode)
      if (linesOfMode_[mode] > 0) text += std::string("; ") + them[mode] + " " + figure(other_[mode]);
    return text;
  };
  out += Pad("field goals", label) + Shooting(own_.fieldGoalsMade, own_.fieldGoalsTried) +
         others([](const Sums& s) { return Shooting(s.fieldGoalsMade, s.fieldGoalsTried); }) + "\n";
  out += Pad("3-pointers", label) + Shooting(own_.threesMade, own_.threesTried) +
         others([](const Sums& s) { return Shooting(s.threesMade, s.threesTried); }) + "\n";
  out += Pad("steals", label) + std::to_string(own_.steals) + ", " +
         Fixed(static_cast<double>(own_.steals) / static_cast<double>(all_.played)) + " a match" +
         others([](const Sums& s) { return std::to_string(s.steals); }) + "\n";
  if (hasBest_) {
    // A game of two has no skill to name, so the opponent is told by name, and without the extra
    // space when that name is empty.
    const std::string against =
        best_.players >= 2 ? "the second player" + (best_.names[1].empty() ? "" : " " + Printable(best_.names[1]))
                           : std::string(SkillName(best_.skill));
    // The first five characters of the time drop the seconds: "19:45:10" is shown as "19:45".
    out += Pad("best win", label) + std::to_string(best_.sides[0].score) + "-" + std::to_string(best_.sides[1].score) +
           " against " + against + " at " + SpeedName(best_.speed) + ", " + Printable(best_.names[0]) + ", " +
           best_.date + " " + best_.time.substr(0, 5) + "\n";
  } else {
    out += Pad("best win", label) + "none yet\n";
  }
  out += Pad("longest winning run", label) + std::to_string(longestRun_) + (longestRun_ == 1 ? " match" : " matches") +
         "\n";
  return out;
}

std::string HistorySummary(const std::vector<MatchRecord>& matches, const std::string& name) {
  HistoryTally tally;
  for (const MatchRecord& m : matches) tally.Add(m);
  return tally.Summary(name);
}

// Feeds each match straight into the tally, so the records are never all held in memory. Returns 1
// only when there is no path or the file cannot be read; damaged lines give warnings and still 0.
int PrintHistory(const std::string& path) {
  if (path.empty()) {
    std::fputs("rimblaze: no data folder (neither XDG_DATA_HOME nor HOME is set), so no match history\n", stderr);
    return 1;
  }
  HistoryTally tally;
  HistoryReader reader(path, [&tally](const MatchRecord& m) { tally.Add(m); });
  bool opened = false;
  // Only a regular file: a FIFO or a device in its place is refused at once, never waited on.
  if (const int err = ReadFileInPieces(
          path, opened, [&reader](const char* data, std::size_t size) { reader.Feed(data, size); }, true);
      err != 0) {
    // A file that does not exist is no error: the tally stays empty and the summary says that no
    // matches were played yet.
    if (opened || err != ENOENT) {
      // Asked only after the failure, to choose the wording: the error's own text for a plain
      // file, the fixed phrase for anything else.
      const bool plain = !platform::NotPlainFile(path);
      std::fprintf(stderr, "rimblaze: cannot read %s: %s\n", PrintablePath(path).c_str(),
                   plain ? std::strerror(err) : "not a regular file");
      return 1;
    }
  }
  // Must come before the warnings are read, as a cut-off last line adds its own here. Warnings go
  // to stderr, so stdout carries only the summary.
  reader.End();
  for (const std::string& w : reader.Warnings()) std::fprintf(stderr, "rimblaze: %s\n", w.c_str());
  std::fputs(tally.Summary(path).c_str(), stdout);
  return 0;
}
