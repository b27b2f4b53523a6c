// Writes the corpus of sessions: seeded, generated scripts that walk the whole game (every option,
// both screens, names kept, typed and given as characters, Esc in a match, play again yes and no,
// long matches at Slow, one and two players). The same seed always writes the same corpus.
//   corpus_maker FOLDER [COUNT] [TWO_PLAYER_COUNT]
// Each session is FOLDER/NNN.script; its first lines say the game's options and the name files
// it starts with, which the corpus check reads.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace {
// A small generator of its own, so the corpus is the same with any standard library.
class Dice {
 public:
  explicit Dice(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  std::uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 7;
    state_ ^= state_ << 17;
    return static_cast<std::uint32_t>(state_ >> 11);
  }
  // A whole number from lo to hi, both included.
  int Between(int lo, int hi) { return lo + static_cast<int>(Next() % static_cast<std::uint32_t>(hi - lo + 1)); }
  bool Chance(int percent) { return Between(1, 100) <= percent; }
  template <typename T>
  const T& Pick(const std::vector<T>& items) {
    return items[static_cast<std::size_t>(Between(0, static_cast<int>(items.size()) - 1))];
  }

 private:
  std::uint64_t state_;
};

struct Session {
  std::vector<std::string> lines;
  std::uint32_t t = 0;
  bool chars = false;  // keys type only through char lines, as in a record
  bool twoPlayers = false;
  int shots = 0;

  void At(std::uint32_t ms, const std::string& what) { lines.push_back(std::to_string(ms) + " " + what); }
  // A key pressed at t and let go hold ms later, with the character it types in a session of char lines.
  void Tap(const std::string& key, std::uint32_t hold, int ch = 0) {
    At(t, "press " + key);
    if (chars && ch != 0) At(t, "char " + std::to_string(ch));
    At(t + hold, "release " + key);
  }
  // A capture of the screen; a handful a session is enough to pin every screen across the corpus.
  void Shot() {
    if (shots >= 5) return;
    char name[32];
    std::snprintf(name, sizeof name, "%03d.png", ++shots);
    At(t, std::string("shot ") + name);
  }
};

const std::vector<std::string> kArrows = {"Up", "Down", "Left", "Right"};

// How long a tap is held: mostly as a finger does, sometimes within one or two milliseconds.
std::uint32_t TapHold(Dice& dice) {
  const int kind = dice.Between(1, 20);
  if (kind == 1) return 0;
  if (kind == 2) return 1;
  if (kind == 3) return 2;
  return static_cast<std::uint32_t>(dice.Between(25, 160));
}

// One option of the title: left as it is, stepped by taps, held, or with two arrows at once; then Enter.
void Option(Session& s, Dice& dice, int pause, bool playTo) {
  if (playTo && dice.Chance(75)) {
    // Most matches to a low score, so that they end: Down held from 21 to about the score wanted.
    const int target = dice.Between(2, 9);
    const auto hold = static_cast<std::uint32_t>((21 - target) * pause + dice.Between(0, pause));
    s.Tap("Down", hold);
    s.t += hold + static_cast<std::uint32_t>(dice.Between(20, 300));
    s.Tap("Enter", TapHold(dice), 13);
    s.t += static_cast<std::uint32_t>(dice.Between(40, 400));
    return;
  }
  const int how = dice.Between(1, 6);
  if (how == 2 || how == 3) {
    for (int i = dice.Between(1, 5); i > 0; --i) {
      s.Tap(dice.Pick(kArrows), TapHold(dice));
      s.t += static_cast<std::uint32_t>(dice.Between(0, 2) == 0 ? dice.Between(1, pause) : dice.Between(pause, 400));
    }
  } else if (how == 4) {
    const std::string key = dice.Pick(kArrows);
    const auto hold = static_cast<std::uint32_t>(dice.Between(pause, 40 * pause));
    s.Tap(key, hold);
    s.t += hold + static_cast<std::uint32_t>(dice.Between(10, 300));
  } else if (how == 5) {
    const auto hold = static_cast<std::uint32_t>(dice.Between(pause, 6 * pause));
    s.Tap("Up", hold);
    s.t += static_cast<std::uint32_t>(dice.Between(0, 200));
    s.Tap("Left", hold);
    s.t += hold + static_cast<std::uint32_t>(dice.Between(10, 300));
  }
  s.t += static_cast<std::uint32_t>(dice.Between(20, 300));
  s.Tap("Enter", TapHold(dice), 13);
  s.t += static_cast<std::uint32_t>(dice.Between(40, 400));
}

// The name: kept with Enter, typed (with a slip or a seventh letter now and then), or wiped.
void Name(Session& s, Dice& dice) {
  const int how = dice.Between(1, 5);
  if (how >= 2) {
    const std::string letters = "abcdefghijklmnopqrstuvwxyzJORDAN";
    const int count = how == 5 ? dice.Between(0, 2) : dice.Between(1, 8);
    for (int i = 0; i < count; ++i) {
      const char c = letters[static_cast<std::size_t>(dice.Between(0, static_cast<int>(letters.size()) - 1))];
      const bool upper = c >= 'A' && c <= 'Z';
      const std::string key(1, static_cast<char>(upper ? c : c - 'a' + 'A'));
      if (upper) s.At(s.t, "press LeftShift");
      s.Tap(key, TapHold(dice), c);
      if (upper) s.At(s.t + 50, "release LeftShift");
      s.t += static_cast<std::uint32_t>(dice.Between(60, 260));
      if (dice.Chance(12)) {
        s.Tap(dice.Chance(70) ? "Backspace" : dice.Pick(std::vector<std::string>{"1", "Space", "Up"}), TapHold(dice),
              dice.Chance(70) ? 8 : 49);
        s.t += static_cast<std::uint32_t>(dice.Between(60, 260));
      }
    }
    if (how == 5)
      for (int i = dice.Between(0, 7); i > 0; --i) {
        s.Tap("Backspace", TapHold(dice), 8);
        s.t += static_cast<std::uint32_t>(dice.Between(60, 200));
      }
  }
  s.Tap("Enter", TapHold(dice), 13);
  s.t += static_cast<std::uint32_t>(dice.Between(60, 300));
}

// The title and options, and the name (both names when two play); a picture of the options now and then.
void Title(Session& s, Dice& dice) {
  // The splash and the growing title; a stray key during them now and then.
  if (dice.Chance(20)) {
    s.t += static_cast<std::uint32_t>(dice.Between(100, 3800));
    s.Tap(dice.Chance(50) ? "Enter" : dice.Pick(kArrows), TapHold(dice), 13);
  }
  s.t = std::max<std::uint32_t>(s.t, 0) + static_cast<std::uint32_t>(dice.Between(4200, 4900));
  if (dice.Chance(15)) {  // an arrow held from the animation into the first option
    s.At(s.t - 300, "press Up");
    s.At(s.t + static_cast<std::uint32_t>(dice.Between(50, 900)), "release Up");
    s.t += 1000;
  }
  const int pauses[] = {120, 130, 130, 130, 130};
  for (int row = 0; row < 5; ++row) {
    if (s.twoPlayers && row == 2) continue;  // no skill to set when a friend plays
    Option(s, dice, pauses[row], row == 0);
  }
  if (dice.Chance(40)) s.Shot();
  Name(s, dice);
  if (s.twoPlayers) Name(s, dice);
  if (dice.Chance(30)) {  // a key during Get Ready, perhaps inside its last wait
    s.t += static_cast<std::uint32_t>(dice.Between(100, 2500));
    s.Tap(dice.Pick(kArrows), TapHold(dice));
  }
  s.t += static_cast<std::uint32_t>(dice.Between(2400, 9000));  // Get Ready, the court and the tune
}

// A match: running, shooting, now and then a tap within a millisecond; the friend's keys when two play.
void Match(Session& s, Dice& dice, std::uint32_t length, bool leaveWithEsc) {
  const std::uint32_t end = s.t + length;
  const std::uint32_t escAt = leaveWithEsc ? s.t + static_cast<std::uint32_t>(dice.Between(2000, 40000)) : 0;
  const std::vector<std::string> shoot = {"Enter", "Ctrl", "RightCtrl"};
  const std::vector<std::string> friendRun = {"W", "A", "S", "D"};
  while (s.t < end) {
    if (leaveWithEsc && s.t >= escAt) {
      s.Tap("Esc", TapHold(dice), 27);
      s.t += static_cast<std::uint32_t>(dice.Between(500, 3000));
      return;
    }
    const int what = dice.Between(1, 100);
    if (what <= 45) {
      const auto hold = static_cast<std::uint32_t>(dice.Between(60, 1600));
      s.Tap(dice.Pick(kArrows), hold);
      if (dice.Chance(35)) s.Tap(dice.Pick(kArrows), static_cast<std::uint32_t>(dice.Between(60, 1600)));
      s.t += dice.Between(0, 2) == 0 ? static_cast<std::uint32_t>(dice.Between(0, 150)) : hold;
    } else if (what <= 65) {
      s.Tap(dice.Pick(shoot), TapHold(dice), 13);
    } else if (what <= 70) {
      s.Tap(dice.Pick(kArrows), TapHold(dice));
    } else if (what <= 72) {
      s.Tap("Space", TapHold(dice), 32);
    } else if (what <= 74) {
      s.Shot();
    } else if (s.twoPlayers && what <= 94) {
      s.Tap(dice.Pick(friendRun), static_cast<std::uint32_t>(dice.Between(60, 1600)), 0);
      if (dice.Chance(30)) s.Tap("LeftShift", TapHold(dice));
    }
    s.t += static_cast<std::uint32_t>(dice.Between(20, 900));
  }
}

// The end screens and the question: Enter, Space, then yes (Y or Enter) or no. The last match of a
// session says no again and again, so that a match still running when its play ends is played out
// (Enter shoots, Space and N do nothing in a match) and the session ends with the farewell.
void AfterMatch(Session& s, Dice& dice, bool again) {
  const int rounds = again ? 3 : dice.Between(10, 30);
  for (int i = 0; i < rounds; ++i) {
    s.Tap("Enter", TapHold(dice), 13);
    s.t += static_cast<std::uint32_t>(dice.Between(300, 2500));
    if (i == 1) s.Shot();
    s.Tap("Space", TapHold(dice), 32);
    s.t += static_cast<std::uint32_t>(dice.Between(300, 2500));
    if (!again) {
      s.Tap("N", TapHold(dice), 'n');
      s.t += static_cast<std::uint32_t>(dice.Between(100, 900));
    }
  }
  if (again) {
    if (dice.Chance(50))
      s.Tap("Y", TapHold(dice), 'y');
    else
      s.Tap("Enter", TapHold(dice), 13);
  }
  s.t += static_cast<std::uint32_t>(dice.Between(200, 800));
}

struct Made {
  std::string options;
  std::string player, player2;
  Session session;
};

Made MakeSession(int index, bool twoPlayers) {
  Dice dice(static_cast<std::uint64_t>(index) * 7919u + (twoPlayers ? 104729u : 0u));
  Made made;
  Session& s = made.session;
  s.twoPlayers = twoPlayers;
  s.chars = dice.Chance(30);
  made.options = "--seed " + std::to_string(dice.Between(1, 100000));
  if (dice.Chance(25)) made.options += " --adapter ega";
  if (twoPlayers) made.options += " --players 2";
  const std::vector<std::string> names = {"AL", "JORDAN", "", "ME\\n", "MAGICBIRD", "b\\r\\n", "Zed"};
  made.player = dice.Pick(names);
  if (twoPlayers) made.player2 = dice.Pick(names);
  const int matches = dice.Chance(30) ? 2 : 1;
  for (int m = 0; m < matches; ++m) {
    Title(s, dice);
    if (dice.Chance(40)) s.Shot();
    const bool esc = dice.Chance(20);
    // Long enough for most matches to reach their score; Slow matches to a high score run long.
    Match(s, dice, static_cast<std::uint32_t>(dice.Between(40000, dice.Chance(15) ? 600000 : 200000)), esc);
    if (!esc)
      AfterMatch(s, dice, m + 1 < matches || dice.Chance(20));
    else if (m + 1 < matches || dice.Chance(50)) {
      s.Tap(dice.Chance(50) ? "Y" : "Enter", TapHold(dice), dice.Chance(50) ? 'y' : 13);
      s.t += 600;
    } else {
      s.Tap("N", TapHold(dice), 'n');
    }
  }
  // A session that did not say no ends where its script does, on whatever screen that is.
  s.t += static_cast<std::uint32_t>(dice.Between(100, 3000));
  s.At(s.t, "quit");
  return made;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: corpus_maker FOLDER [COUNT] [TWO_PLAYER_COUNT]\n";
    return 2;
  }
  const std::string folder = argv[1];
  const int count = argc > 2 ? std::stoi(argv[2]) : 160;
  const int twoCount = argc > 3 ? std::stoi(argv[3]) : 30;
  for (int i = 0; i < count + twoCount; ++i) {
    const bool two = i >= count;
    const Made made = MakeSession(two ? i - count : i, two);
    char name[32];
    std::snprintf(name, sizeof name, "%s%03d.script", two ? "p2_" : "", two ? i - count : i);
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out << "# corpus session, made by corpus_maker: remade with tests/corpus/remake.sh, never by hand\n";
    out << "# options: " << made.options << "\n";
    out << "# player: " << made.player << "\n";
    if (two) out << "# player2: " << made.player2 << "\n";
    // Lines in time order, as a record writes them; events at one time keep their order.
    std::vector<std::pair<std::uint32_t, std::string>> timed;
    for (const std::string& line : made.session.lines)
      timed.emplace_back(static_cast<std::uint32_t>(std::stoul(line.substr(0, line.find(' ')))), line);
    std::stable_sort(timed.begin(), timed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [ms, line] : timed) out << line << "\n";
    if (!out) {
      std::cerr << "corpus_maker: cannot write " << folder << "/" << name << "\n";
      return 1;
    }
  }
  return 0;
}
