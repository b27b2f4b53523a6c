// The player's key bindings: the settings file's key_ lines read, and physical keys turned into the
// game's keys they are bound to.
#include "host/key_bindings.h"

#include <algorithm>
#include <cctype>

#include "machine/pc_keys.h"
#include "machine/printable.h"
#include "script/script_reader.h"

namespace {
// The game's keys and the keys that give them when nothing is bound. A second player's keys go in
// here too, with player 2, and the help lists them in a section of their own.
struct Entry {
  GameKey key;
  std::vector<const char*> defaults;  // script names
};
// The table is laid out by hand.
// clang-format off
const std::vector<Entry>& Table() {
  static const std::vector<Entry> table = {
      {{"key_up", "up", 1, 0x48, true, 0}, {"Up"}},
      {{"key_down", "down", 1, 0x50, true, 0}, {"Down"}},
      {{"key_left", "left", 1, 0x4B, true, 0}, {"Left"}},
      {{"key_right", "right", 1, 0x4D, true, 0}, {"Right"}},
      {{"key_shoot", "shoot (Ctrl)", 1, 0x1D, false, 0}, {"Ctrl", "RightCtrl"}},
      {{"key_esc", "Esc", 1, 0x01, false, 0}, {"Esc"}},
      {{"key_enter", "Enter", 1, 0x1C, false, 0}, {"Enter", "PadEnter"}},
      {{"key_space", "Space", 1, 0x39, false, ' '}, {"Space"}},
      {{"key_y", "Y", 1, 0x15, false, 'y'}, {"Y"}},
      {{"key_n", "N", 1, 0x31, false, 'n'}, {"N"}},
      {{"key2_up", "up", 2, 0x11, false, 'w'}, {"W"}},
      {{"key2_down", "down", 2, 0x1F, false, 's'}, {"S"}},
      {{"key2_left", "left", 2, 0x1E, false, 'a'}, {"A"}},
      {{"key2_right", "right", 2, 0x20, false, 'd'}, {"D"}},
      {{"key2_shoot", "shoot", 2, 0x2A, false, 0}, {"LeftShift"}},
  };
  return table;
}
// clang-format on

// What a binding of one of the window's own keys is told.
constexpr const char* PortKeyWords =
    " is the window's own key (F1 help, Pause or F2 pause, F3 sound, F4 menu); not bound";

std::string Quoted(const std::string& word) { return "\"" + Printable(word) + "\""; }

// What a key does on the screens that ask for a choice: confirm (Enter), leave (Esc), yes or no. One
// key may not do two of these, or a screen would be left with no way to do one without the other.
struct Role {
  const char* setting;  // the game key that has it
  const char* does;     // "confirms"
  const char* verb;     // "confirm"
};
constexpr Role Roles[] = {{"key_enter", "confirms", "confirm"},
                          {"key_esc", "leaves", "leave"},
                          {"key_y", "answers yes", "answer yes"},
                          {"key_n", "answers no", "answer no"}};

// The role of the game key at index to, or nullptr.
const Role* RoleOfGameKey(std::size_t to) {
  for (const Role& r : Roles)
    if (std::string(r.setting) == Table()[to].key.setting) return &r;
  return nullptr;
}

// The index of the game key the physical key gives when nothing is bound, or Table().size().
std::size_t OwnGameKey(std::uint8_t code, bool extended, bool twoPlayers) {
  for (std::size_t i = 0; i < Table().size(); ++i) {
    if (Table()[i].key.player == 2 && !twoPlayers) continue;
    for (const char* name : Table()[i].defaults) {
      if (twoPlayers && std::string(name) == "Ctrl") continue;  // the left Ctrl shoots for neither of two
      std::uint8_t c = 0;
      bool e = false;
      if (ScriptKeyByName(name, c, e) && c == code && e == extended) return i;
    }
  }
  return Table().size();
}

// A key name as a player might spell it, reduced for comparing: lower case, letters and digits only,
// the keypad as "numpad", and the names other systems use for Enter, Ctrl and the keypad.
std::string Reduced(const std::string& name) {
  std::string s;
  for (char c : name)
    if (std::isalnum(static_cast<unsigned char>(c)))
      s += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* prefix : {"keypad", "kp", "pad"})
    if (s.rfind(prefix, 0) == 0 && s.size() > std::string(prefix).size()) {
      s = "numpad" + s.substr(std::string(prefix).size());
      break;
    }
  for (auto [from, to] : {std::pair{"return", "enter"}, std::pair{"control", "ctrl"}, std::pair{"escape", "esc"}}) {
    const std::size_t at = s.find(from);
    if (at != std::string::npos) s.replace(at, std::string(from).size(), to);
  }
  return s;
}

std::size_t Distance(const std::string& a, const std::string& b) {
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::string Trim(const std::string& s) {
  const std::size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}
}  // namespace

const std::vector<GameKey>& BindableGameKeys() {
  static const std::vector<GameKey> keys = [] {
    std::vector<GameKey> out;
    for (const Entry& e : Table()) out.push_back(e.key);
    return out;
  }();
  return keys;
}

std::vector<std::string> NearestKeyNames(const std::string& word) {
  const std::string wanted = Reduced(word);
  std::size_t best = std::max<std::size_t>(2, wanted.size() / 2);
  std::vector<std::string> out;
  for (const PcKey& key : PcKeys()) {
    const std::string name = ScriptKeyName(key.code, key.extended);
    if (name.empty()) continue;
    // The key's own name, its second name and the browser's name for it (Escape, Numpad4, ControlLeft).
    std::size_t d = std::min(Distance(wanted, Reduced(name)), Distance(wanted, Reduced(key.domCode)));
    if (key.alias[0] != '\0') d = std::min(d, Distance(wanted, Reduced(key.alias)));
    if (d < best) {
      best = d;
      out.clear();
    }
    if (d == best && std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
  }
  if (out.size() > 3) out.resize(3);
  return out;
}

bool IsPortKey(std::uint8_t code, bool extended) { return !extended && code >= 0x3B && code <= 0x3E; }

bool KeyBindings::IsBindingSetting(const std::string& setting) {
  for (const Entry& e : Table())
    if (setting == e.key.setting) return true;
  return false;
}

void KeyBindings::Add(const BindingLine& line, const std::string& name, std::vector<std::string>& complaints) {
  std::size_t to = 0;
  while (to < Table().size() && line.setting != Table()[to].key.setting) ++to;
  if (to == Table().size()) return;
  const std::string where = PrintablePath(name) + ":" + std::to_string(line.line) + ": " + line.setting + ": ";
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = std::min(line.value.find(',', from), line.value.size());
    const std::string word = Trim(line.value.substr(from, comma - from));
    from = comma + 1;
    std::uint8_t code = 0;
    bool extended = false;
    if (word.empty()) {
      complaints.push_back(where + "a key name is missing; key names are written as in a script (Enter, RightCtrl)");
      // NOLINTNEXTLINE(bugprone-branch-clone): Pause is no key of the game's machine, but told as the port's keys are
    } else if (word == "Pause") {
      complaints.push_back(where + Quoted(word) + PortKeyWords);
    } else if (!ScriptKeyByName(word, code, extended)) {
      std::string nearest;
      for (const std::string& n : NearestKeyNames(word)) nearest += (nearest.empty() ? "" : ", ") + n;
      complaints.push_back(where + Quoted(word) + " is not a key name; " +
                           (nearest.empty() ? "" : "the nearest: " + nearest + "; ") +
                           "every name is listed in rimblaze(6)");
    } else if (IsPortKey(code, extended)) {
      complaints.push_back(where + Quoted(word) + PortKeyWords);
    } else if (const std::size_t own = OwnGameKey(code, extended, twoPlayers_);
               own < Table().size() && RoleOfGameKey(own) != nullptr && RoleOfGameKey(to) != nullptr && own != to) {
      // The key keeps its own part as it gives the bound one: a key that confirms cannot leave too.
      const Role& has = *RoleOfGameKey(own);
      const Role& would = *RoleOfGameKey(to);
      complaints.push_back(where + Quoted(word) + " " + has.does + "; bound here it would " + would.verb +
                           " too, and one key cannot both " + has.verb + " and " + would.verb + "; not bound");
    } else {
      bool twice = false;
      for (const Bound& b : bound_) twice = twice || (b.fromCode == code && b.fromExtended == extended);
      if (twice)
        complaints.push_back(where + Quoted(word) + " is bound already; the first binding holds");
      else
        bound_.push_back(Bound{code, extended, to});
    }
    if (comma >= line.value.size()) break;
  }
}

bool KeyBindings::Applies(const Bound& bound) const { return twoPlayers_ || Table()[bound.to].key.player == 1; }

BoundKey KeyBindings::Map(std::uint8_t code, bool extended) const {
  for (const Bound& b : bound_) {
    if (b.fromCode != code || b.fromExtended != extended || !Applies(b)) continue;
    const GameKey& key = Table()[b.to].key;
    // When two play, the first player shoots with the right Ctrl: the left one shoots for neither.
    const bool givenExtended = key.extended || (twoPlayers_ && key.code == 0x1D);
    // A key bound to what it does already gives nothing more: the game reads one code for both
    // (RightCtrl is Ctrl, PadUp is Up) unless two play, when the two Ctrl keys differ.
    if (OwnGameKey(code, extended, twoPlayers_) == b.to ||
        (code == key.code && (!twoPlayers_ || extended == givenExtended)))
      break;
    return BoundKey{key.code, givenExtended, key.ch, true};
  }
  return BoundKey{code, extended, 0, false};
}

std::string KeyBindings::KeysOf(const GameKey& key) const {
  std::string out;
  auto add = [&out](const std::string& name) { out += (out.empty() ? "" : ", ") + name; };
  for (const Entry& e : Table()) {
    if (e.key.setting != key.setting) continue;
    // The first of its own keys (a bound key stays itself), then those bound to it.
    std::string first;
    for (const char* name : e.defaults) {
      if (twoPlayers_ && std::string(name) == "Ctrl") continue;  // the left Ctrl shoots for neither of two
      first = name;
      break;
    }
    if (!first.empty()) add(first);
    for (const Bound& b : bound_) {
      const std::string name = ScriptKeyName(b.fromCode, b.fromExtended);
      const bool own = OwnGameKey(b.fromCode, b.fromExtended, twoPlayers_) == b.to;
      if (Table()[b.to].key.setting == e.key.setting && name != first && !own && Applies(b)) add(name);
    }
  }
  return out;
}

void KeyBindings::Remove(std::uint8_t code, bool extended) {
  std::erase_if(bound_, [&](const Bound& b) { return b.fromCode == code && b.fromExtended == extended; });
}

std::string KeyBindings::SettingValue(const GameKey& key) const {
  std::string out;
  for (const Bound& b : bound_)
    if (Table()[b.to].key.setting == std::string(key.setting))
      out += (out.empty() ? "" : ", ") + ScriptKeyName(b.fromCode, b.fromExtended);
  if (!out.empty()) return out;
  for (const Entry& e : Table())
    if (e.key.setting == std::string(key.setting) && !e.defaults.empty()) return e.defaults.front();
  return out;
}
