// The player's key bindings: the settings file's key_ lines read, and physical keys turned into the
// game's keys they are bound to.
#include "host/key_bindings.h"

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
constexpr const char* PortKeyWords = " is the window's own key (F1 help, Pause or F2 pause, F3 sound); not bound";

std::string Quoted(const std::string& word) { return "\"" + Printable(word) + "\""; }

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

bool IsPortKey(std::uint8_t code, bool extended) { return !extended && code >= 0x3B && code <= 0x3D; }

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
    } else if (word == "Pause") {  // no key of the game's machine, but the window's all the same
      complaints.push_back(where + Quoted(word) + PortKeyWords);
    } else if (!ScriptKeyByName(word, code, extended)) {
      complaints.push_back(where + Quoted(word) + " is not a key name; key names are written as in a script");
    } else if (IsPortKey(code, extended)) {
      complaints.push_back(where + Quoted(word) + PortKeyWords);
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
    return BoundKey{key.code, givenExtended, key.ch, true};
  }
  return BoundKey{code, extended, 0, false};
}

std::string KeyBindings::KeysOf(const GameKey& key) const {
  std::string out;
  auto add = [&out](const std::string& name) { out += (out.empty() ? "" : ", ") + name; };
  for (const Entry& e : Table()) {
    if (e.key.setting != key.setting) continue;
    for (const char* name : e.defaults) {  // the first the help names; a further one only when it is left alone
      if (twoPlayers_ && std::string(name) == "Ctrl") continue;  // the left Ctrl shoots for neither of two
      std::uint8_t code = 0;
      bool extended = false;
      if (!ScriptKeyByName(name, code, extended)) continue;
      bool elsewhere = false;
      for (const Bound& b : bound_)
        elsewhere = elsewhere || (b.fromCode == code && b.fromExtended == extended && Applies(b));
      if (!elsewhere) {
        add(name);
        break;
      }
    }
    for (const Bound& b : bound_)
      if (Table()[b.to].key.setting == e.key.setting && Applies(b)) add(ScriptKeyName(b.fromCode, b.fromExtended));
  }
  return out;
}
