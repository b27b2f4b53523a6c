// The player's key bindings: each of the game's keys bound to another key gives that game key (with
// its character), the keys left alone stay what they are, a bad line is one complaint naming the file,
// the line and the key. (The help that names them as they are bound, and the pause, are in test_overlay.cpp.)
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "host/key_bindings.h"
#include "host/sdl/settings_file.h"
#include "machine/graph.h"
#include "machine/pc_keys.h"
#include "script/script_reader.h"
#include "support/test_support.h"

namespace {
// The settings file's text read as the window reads it: its bindings and every complaint, capped.
KeyBindings BindingsOf(const std::string& text, std::vector<std::string>& complaints) {
  KeyBindings bindings;
  ParseSettings(text, "k.conf", complaints, &bindings);
  return bindings;
}

struct Key {
  std::uint8_t code;
  bool extended;
};
Key Named(const char* name) {
  Key k{};
  EXPECT_TRUE(ScriptKeyByName(name, k.code, k.extended)) << name;
  return k;
}
}  // namespace

TEST(KeyBindings, EachGameKeyBoundToAnotherKeyGivesThatKey) {
  struct Case {
    const char* setting;
    const char* bound;  // the physical key, a script name
    const char* game;   // the game key it must give
    std::uint8_t ch;    // the character it must type
  };
  const Case cases[] = {
      {"key_up", "W", "Up", 0},        {"key_down", "S", "Down", 0},       {"key_left", "A", "Left", 0},
      {"key_right", "D", "Right", 0},  {"key_shoot", "J", "Ctrl", 0},      {"key_esc", "Q", "Esc", 0},
      {"key_enter", "K", "Enter", 0},  {"key_space", "L", "Space", ' '},   {"key_y", "U", "Y", 'y'},
      {"key_n", "I", "N", 'n'},        {"key_shoot", "Enter", "Ctrl", 0},  {"key_shoot", "Space", "Ctrl", 0},
      {"key_enter", "F5", "Enter", 0}, {"key_esc", "Backspace", "Esc", 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> complaints;
    const KeyBindings b = BindingsOf(std::string(c.setting) + " = " + c.bound + "\n", complaints);
    EXPECT_TRUE(complaints.empty()) << c.setting << ": " << (complaints.empty() ? "" : complaints[0]);
    const Key from = Named(c.bound), to = Named(c.game);
    const BoundKey got = b.Map(from.code, from.extended);
    EXPECT_TRUE(got.rebound) << c.setting;
    EXPECT_EQ(got.code, to.code) << c.setting;
    EXPECT_EQ(got.extended, to.extended) << c.setting;
    EXPECT_EQ(got.ch, c.ch) << c.setting;
    // The game key's own key stays what it is (a binding adds a key; it takes none away).
    const BoundKey own = b.Map(to.code, to.extended);
    if (std::string(c.bound) != "Enter") {
      EXPECT_FALSE(own.rebound) << c.setting;
      EXPECT_EQ(own.code, to.code) << c.setting;
    }
  }
}

// When two play, the second player's keys are bound the same way, and a key bound to the first player's
// shoot gives his shoot key of a game of two, the right Ctrl (the left one shoots for neither).
TEST(KeyBindings, TheSecondPlayersKeysAndTheFirstPlayersShootWhenTwoPlay) {
  struct Case {
    const char* setting;
    const char* bound;
    const char* game;
    std::uint8_t ch;
  };
  const Case cases[] = {
      {"key2_up", "I", "W", 'w'},    {"key2_down", "K", "S", 's'},          {"key2_left", "J", "A", 'a'},
      {"key2_right", "L", "D", 'd'}, {"key2_shoot", "Tab", "LeftShift", 0}, {"key_shoot", "M", "RightCtrl", 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> complaints;
    KeyBindings b = BindingsOf(std::string(c.setting) + " = " + c.bound + "\n", complaints);
    b.SetTwoPlayers(true);
    EXPECT_TRUE(complaints.empty()) << c.setting << ": " << (complaints.empty() ? "" : complaints[0]);
    const Key from = Named(c.bound), to = Named(c.game);
    const BoundKey got = b.Map(from.code, from.extended);
    EXPECT_TRUE(got.rebound) << c.setting;
    EXPECT_EQ(got.code, to.code) << c.setting;
    EXPECT_EQ(got.extended, to.extended) << c.setting;
    EXPECT_EQ(got.ch, c.ch) << c.setting;
  }
  // The help of a game of two names the right Ctrl for the first player's shoot, not the left.
  KeyBindings alone;
  alone.SetTwoPlayers(true);
  for (const GameKey& key : BindableGameKeys()) {
    if (std::string(key.setting) == "key_shoot") {
      EXPECT_EQ(alone.KeysOf(key), "RightCtrl");
    }
  }
}

// In a game of one the second player's bindings act on nothing: the keys they name type, confirm and
// move as they always do, and the help names the first player's keys as if they were not there.
TEST(KeyBindings, TheSecondPlayersBindingsKeepToAGameOfTwo) {
  std::vector<std::string> complaints;
  KeyBindings b = BindingsOf(
      "key2_up = I\nkey2_left = J\nkey2_down = K\nkey2_right = L\nkey2_shoot = Enter\nkey_shoot = M\n", complaints);
  EXPECT_TRUE(complaints.empty()) << (complaints.empty() ? "" : complaints[0]);
  struct Case {
    const char* key;
    const char* alone;  // what it gives in a game of one
    bool rebound;
    const char* two;  // and in a game of two
  };
  const Case cases[] = {
      {"I", "I", false, "W"},
      {"J", "J", false, "A"},
      {"K", "K", false, "S"},
      {"L", "L", false, "D"},
      {"Enter", "Enter", false, "LeftShift"},
      {"M", "Ctrl", true, "RightCtrl"},
  };
  for (const bool two : {false, true}) {
    b.SetTwoPlayers(two);
    for (const Case& c : cases) {
      const Key from = Named(c.key), to = Named(two ? c.two : c.alone);
      const BoundKey got = b.Map(from.code, from.extended);
      EXPECT_EQ(got.rebound, two || c.rebound) << c.key << (two ? " of two" : " of one");
      EXPECT_EQ(got.code, to.code) << c.key << (two ? " of two" : " of one");
      EXPECT_EQ(got.extended, to.extended) << c.key << (two ? " of two" : " of one");
    }
  }
  b.SetTwoPlayers(false);
  for (const GameKey& key : BindableGameKeys()) {
    if (std::string(key.setting) == "key_enter") {
      EXPECT_EQ(b.KeysOf(key), "Enter");
    }
  }
}

// A line of thousands of bad keys is told as the settings file's bad lines are: five, then counted.
TEST(KeyBindings, ManyBadKeysAreToldInAFewLines) {
  struct Case {
    std::string text;
    std::size_t bad;  // complaints made
  };
  std::string many = "key_up = W";
  for (int i = 0; i < 30000; ++i) many += ",W";
  const Case cases[] = {
      {many + "\n", 30000},
      {"key_up = Bogus, Bogus, Bogus, Bogus, Bogus, Bogus\n", 6},  // one more than told is told too
      {"scale = 99\nkey_up = Pause, F1, F2\nkey_down = Bogus, Nope\nvolume = loud\nkey_left = Up\n", 7},
  };
  for (const Case& c : cases) {
    std::vector<std::string> complaints;
    BindingsOf(c.text, complaints);
    if (c.bad <= 6) {
      EXPECT_EQ(complaints.size(), c.bad) << c.text;
    } else {
      ASSERT_EQ(complaints.size(), 6u) << c.text.substr(0, 80);
      EXPECT_EQ(complaints[5], "k.conf: and " + std::to_string(c.bad - 5) + " more");
    }
  }
}

TEST(KeyBindings, SeveralKeysOnALineAndKeysLeftAloneStayTheirOwn) {
  std::vector<std::string> complaints;
  const KeyBindings b = BindingsOf("key_shoot = Enter, RightCtrl  # both\nkey_enter = Space\n", complaints);
  EXPECT_TRUE(complaints.empty());
  const Key enter = Named("Enter"), rctrl = Named("RightCtrl"), space = Named("Space"), x = Named("X");
  EXPECT_EQ(b.Map(enter.code, enter.extended).code, 0x1D);
  EXPECT_FALSE(b.Map(enter.code, enter.extended).extended);
  EXPECT_EQ(b.Map(rctrl.code, rctrl.extended).code, 0x1D);
  EXPECT_EQ(b.Map(space.code, space.extended).code, 0x1C);
  EXPECT_EQ(b.Map(space.code, space.extended).ch, 0);  // Enter types its own character in the console
  EXPECT_FALSE(b.Map(x.code, x.extended).rebound);
  EXPECT_EQ(b.Map(x.code, x.extended).code, x.code);
  // What the help names: Enter went to shooting, so the game's Enter is the keypad's and Space.
  const auto& keys = BindableGameKeys();
  auto of = [&](const char* setting) {
    for (const GameKey& k : keys)
      if (std::string(k.setting) == setting) return b.KeysOf(k);
    return std::string("?");
  };
  // What the help names: a bound key stays itself, so Enter still confirms and Space still is Space.
  EXPECT_EQ(of("key_shoot"), "Ctrl, Enter");  // RightCtrl is the shoot already
  EXPECT_EQ(of("key_enter"), "Enter, Space");
  EXPECT_EQ(of("key_space"), "Space");
  EXPECT_EQ(of("key_up"), "Up");
}

TEST(KeyBindings, AKeyBoundToWhatItDoesAlreadyGivesNothingMore) {
  struct Case {
    const char* setting;
    const char* bound;
    bool twoPlayers;
    bool more;  // true: it sends the game key besides itself
  };
  const Case cases[] = {
      {"key_enter", "Enter", false, false},    {"key_enter", "PadEnter", false, false},
      {"key_shoot", "Ctrl", false, false},     {"key_shoot", "RightCtrl", false, false},
      {"key_up", "Up", false, false},          {"key_up", "PadUp", false, false},  // the game reads one code
      {"key_esc", "Esc", false, false},        {"key_y", "Y", false, false},
      {"key_shoot", "RightCtrl", true, false},  // the first player's shoot when two play
      {"key_shoot", "Ctrl", true, true},        // the left Ctrl shoots for him only when bound
  };
  for (const Case& c : cases) {
    std::vector<std::string> complaints;
    KeyBindings b;
    b.SetTwoPlayers(c.twoPlayers);
    b.Add(BindingLine{c.setting, c.bound, 1}, "k.conf", complaints);
    EXPECT_TRUE(complaints.empty()) << c.setting << " = " << c.bound;
    const Key k = Named(c.bound);
    EXPECT_EQ(b.Map(k.code, k.extended).rebound, c.more) << c.setting << " = " << c.bound;
  }
}

TEST(KeyBindings, AKeyThatWouldConfirmAndLeaveOrSayYesAndNoIsRefused) {
  struct Case {
    const char* setting;
    const char* bound;
    const char* complaint;  // nullptr: accepted
  };
  const Case cases[] = {
      {"key_esc", "Enter",
       "\"Enter\" confirms; bound here it would leave too, and one key cannot both confirm and leave"},
      {"key_esc", "PadEnter", "\"PadEnter\" confirms; bound here it would leave too"},
      {"key_enter", "Esc", "\"Esc\" leaves; bound here it would confirm too"},
      {"key_y", "Enter", "\"Enter\" confirms; bound here it would answer yes too"},
      {"key_n", "Enter", "\"Enter\" confirms; bound here it would answer no too"},
      {"key_n", "Y", "\"Y\" answers yes; bound here it would answer no too"},
      {"key_y", "N", "\"N\" answers no; bound here it would answer yes too"},
      {"key_enter", "N", "\"N\" answers no; bound here it would confirm too"},
      {"key_shoot", "Enter", nullptr},  // the manual page's own example: shooting is no choice of a screen
      {"key_shoot", "Space", nullptr},
      {"key_space", "Enter", nullptr},
      {"key_enter", "Space", nullptr},
      {"key_esc", "Backspace", nullptr},
  };
  for (const Case& c : cases) {
    std::vector<std::string> complaints;
    KeyBindings b;
    b.Add(BindingLine{c.setting, c.bound, 3}, "k.conf", complaints);
    const Key k = Named(c.bound);
    if (c.complaint == nullptr) {
      EXPECT_TRUE(complaints.empty()) << c.setting << " = " << c.bound;
      EXPECT_TRUE(b.Map(k.code, k.extended).rebound) << c.setting << " = " << c.bound;
      continue;
    }
    ASSERT_EQ(complaints.size(), 1u) << c.setting << " = " << c.bound;
    const std::string want = std::string("k.conf:3: ") + c.setting + ": " + c.complaint;
    EXPECT_EQ(complaints[0].substr(0, want.size()), want);
    EXPECT_NE(complaints[0].find("; not bound"), std::string::npos) << complaints[0];
    EXPECT_FALSE(b.Map(k.code, k.extended).rebound) << c.setting << " = " << c.bound;
  }
}

TEST(KeyBindings, EveryKeyNameIsListedInTheManualPage) {
  const std::string page = Slurp(std::string(RIMBLAZE_SOURCE_DIR) + "/dist/rimblaze.6");
  const std::size_t from = page.find("\n.SH KEY NAMES\n");
  ASSERT_NE(from, std::string::npos);
  std::string section = page.substr(from, page.find("\n.SH ", from + 1) - from);
  // The page's escapes as the reader sees them: \- is -, \e is a backslash.
  for (auto [escaped, plain] : {std::pair{"\\-", "-"}, std::pair{"\\e", "\\"}})
    for (std::size_t at = section.find(escaped); at != std::string::npos; at = section.find(escaped, at + 1))
      section.replace(at, std::string(escaped).size(), plain);
  std::set<std::string> listed;
  std::string word;
  for (std::size_t i = 0; i <= section.size(); ++i) {
    const char c = i < section.size() ? section[i] : '\n';
    // A name is a word between the list's ", " (or a line's end), the comma key's own word excepted.
    if (c == '\n' || c == ' ' || (c == ',' && !word.empty())) {
      if (!word.empty()) listed.insert(word);
      word.clear();
    } else {
      word += c;
    }
  }
  int names = 0;
  for (const PcKey& key : PcKeys()) {
    const std::string name = ScriptKeyName(key.code, key.extended);
    if (name.empty()) continue;
    ++names;
    EXPECT_TRUE(listed.count(name)) << name << " is not under KEY NAMES";
    if (key.alias[0] != '\0') {
      EXPECT_TRUE(listed.count(key.alias)) << key.alias << " is not under KEY NAMES";
    }
  }
  EXPECT_GE(names, 100);
}

TEST(KeyBindings, ANameThatIsNoKeyIsToldTheNearestNames) {
  struct Case {
    const char* word;
    const char* nearest;  // the first of the names given
  };
  const Case cases[] = {
      {"Escape", "Esc"},        {"Return", "Enter"}, {"KP_4", "PadLeft"},     {"Keypad6", "PadRight"},
      {"kp_enter", "PadEnter"}, {"enter", "Enter"},  {"Control", "Ctrl"},     {"RightControl", "RightCtrl"},
      {"Spacebar", "Space"},    {"ArrowUp", "Up"},   {"LShift", "LeftShift"}, {"F13", "F1"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> got = NearestKeyNames(c.word);
    ASSERT_FALSE(got.empty()) << c.word;
    EXPECT_LE(got.size(), 3u) << c.word;
    EXPECT_EQ(got[0], c.nearest) << c.word;
    std::uint8_t code = 0;
    bool extended = false;
    for (const std::string& name : got) EXPECT_TRUE(ScriptKeyByName(name, code, extended)) << name;
  }
  EXPECT_TRUE(NearestKeyNames("Xyzzyplugh").empty());
  std::vector<std::string> complaints;
  KeyBindings b;
  b.Add(BindingLine{"key_esc", "Escape", 4}, "k.conf", complaints);
  ASSERT_EQ(complaints.size(), 1u);
  EXPECT_EQ(complaints[0],
            "k.conf:4: key_esc: \"Escape\" is not a key name; the nearest: Esc; every name is listed in rimblaze(6)");
}

TEST(KeyBindings, ABadBindingIsOneLineNamingTheFileTheLineAndTheKey) {
  struct Case {
    const char* text;
    const char* complaint;
  };
  const Case cases[] = {
      {"\nkey_shoot = Enter, Bogus\n",
       "k.conf:2: key_shoot: \"Bogus\" is not a key name; every name is listed in rimblaze(6)"},
      {"key_up =\n",
       "k.conf:1: key_up: a key name is missing; key names are written as in a script (Enter, RightCtrl)"},
      {"key_y = F1\n",
       "k.conf:1: key_y: \"F1\" is the window's own key (F1 help, Pause or F2 pause, F3 sound, F4 menu); not bound"},
      {"key_n = F3\n",
       "k.conf:1: key_n: \"F3\" is the window's own key (F1 help, Pause or F2 pause, F3 sound, F4 menu); not bound"},
      {"key_esc = Pause\n",
       "k.conf:1: key_esc: \"Pause\" is the window's own key (F1 help, Pause or F2 pause, F3 sound, F4 menu); not "
       "bound"},
      {"key_up = W\nkey_down = W\n", "k.conf:2: key_down: \"W\" is bound already; the first binding holds"},
      {"key_jump = W\n", "k.conf:1: unknown key \"key_jump\" (kept, not used)"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> complaints;
    BindingsOf(c.text, complaints);
    ASSERT_EQ(complaints.size(), 1u) << c.text;
    EXPECT_EQ(complaints[0], c.complaint);
  }
  // The good key of a line with a bad one is still bound.
  std::vector<std::string> complaints;
  const KeyBindings b = BindingsOf("key_shoot = Bogus, J\n", complaints);
  const Key j = Named("J");
  EXPECT_EQ(b.Map(j.code, j.extended).code, 0x1D);
}

// A binding given twice takes its last line, as every setting does: the keys of the earlier line are
// their own again, and a key the last line names that another binding holds is refused on that line.
TEST(KeyBindings, ABindingGivenTwiceTakesItsLastLine) {
  struct Case {
    const char* text;
    bool twoPlayers;
    const char* setting;  // the binding given twice
    const char* gives;    // the key of its last line, and the game key it gives
    const char* game;
    const char* own;        // a key of its earlier line only: its own again
    const char* help;       // what the help names for the setting
    const char* complaint;  // "" for none
  };
  // clang-format off
  const Case cases[] = {
      {"key_shoot = J\nkey_shoot = K\n", false, "key_shoot", "K", "Ctrl", "J", "Ctrl, K", ""},
      {"key_up = W, I\nscale = 2\nkey_up = P\n", false, "key_up", "P", "Up", "I", "Up, P", ""},
      {"key_enter = Space\nkey_enter = L\n", false, "key_enter", "L", "Enter", "Space", "Enter, L", ""},
      {"key_up = W\nkey_down = S\nkey_up = S, T\n", false, "key_up", "T", "Up", "W", "Up, T",
       "k.conf:3: key_up: \"S\" is bound already; the first binding holds"},
      {"key2_shoot = Tab\nkey2_shoot = Q\n", true, "key2_shoot", "Q", "LeftShift", "Tab", "LeftShift, Q", ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    std::vector<std::string> complaints;
    KeyBindings b = BindingsOf(c.text, complaints);
    b.SetTwoPlayers(c.twoPlayers);
    if (*c.complaint == 0) {
      EXPECT_TRUE(complaints.empty()) << c.text << (complaints.empty() ? "" : complaints[0]);
    } else {
      ASSERT_EQ(complaints.size(), 1u) << c.text;
      EXPECT_EQ(complaints[0], c.complaint);
    }
    const Key gives = Named(c.gives), game = Named(c.game), own = Named(c.own);
    const BoundKey got = b.Map(gives.code, gives.extended);
    EXPECT_TRUE(got.rebound) << c.text;
    EXPECT_EQ(got.code, game.code) << c.text;
    EXPECT_EQ(got.extended, game.extended) << c.text;
    const BoundKey left = b.Map(own.code, own.extended);
    EXPECT_FALSE(left.rebound) << c.text << ": " << c.own << " is still bound by the earlier line";
    EXPECT_EQ(left.code, own.code) << c.text;
    for (const GameKey& k : BindableGameKeys()) {
      if (std::string(k.setting) == c.setting) {
        EXPECT_EQ(b.KeysOf(k), c.help) << c.text;
      }
    }
  }
}

TEST(KeyBindings, ThePortsKeysAreFunctionKeysTheGameNeverReads) {
  // Letters, digits, arrows, Enter, Ctrl, Space, Esc, Backspace: none is the window's.
  for (const char* name : {"A", "Z", "Y", "N", "0", "9", "Up", "Down", "Left", "Right", "Enter", "PadEnter", "Ctrl",
                           "RightCtrl", "Space", "Esc", "Backspace"}) {
    const Key k = Named(name);
    EXPECT_FALSE(IsPortKey(k.code, k.extended)) << name;
  }
  for (const char* name : {"F1", "F2", "F3", "F4"}) {
    const Key k = Named(name);
    EXPECT_TRUE(IsPortKey(k.code, k.extended)) << name;
  }
}
