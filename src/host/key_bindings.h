// The player's choice of keys for the game's own keys, from the window's settings file
// ("key_shoot = Enter, RightCtrl", key names as scripts write them). A binding adds: a bound key
// still is itself and sends the game's key it is bound to as well (typing the game key's character in
// place of its own where the game key has one), before anything is recorded, so a record holds the
// game's keys and replays the same whatever the binding. A binding that would make one key both confirm
// and leave, or answer both yes and no, is refused. The port's own keys (help, pause, mute) cannot be
// bound. No SDL here: the window and the tests share it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// One of the game's keys a binding can give: its settings name, the set 1 key, the character it types.
struct GameKey {
  const char* setting;  // "key_shoot"
  const char* what;     // what it does, for the help: "shoot"
  int player;           // 1, or 2 for the second player's keys
  std::uint8_t code;    // set 1 make code
  bool extended;        // sent behind E0
  std::uint8_t ch;      // the character it types (lower case), 0 for none
};
// The game's keys that can be bound, in the order the help lists them.
const std::vector<GameKey>& BindableGameKeys();

// A "key_..." line as the settings file holds it, checked later by KeyBindings::Add.
struct BindingLine {
  std::string setting;
  std::string value;
  int line = 0;
};

// What a physical key gives the game beside itself.
struct BoundKey {
  std::uint8_t code = 0;
  bool extended = false;
  std::uint8_t ch = 0;   // the character to type with it (then in place of the key's own), 0 for none
  bool rebound = false;  // true: the game key (code, extended) is sent too; false: the key is only itself
};

class KeyBindings {
 public:
  // True for a settings name that is a binding ("key_up" and the like).
  static bool IsBindingSetting(const std::string& setting);
  // Takes one binding line of the file name; each bad key name (with the nearest names), a key bound
  // twice, a port key, or a key that would confirm and leave (or say yes and no) at once adds one line
  // to complaints naming the file, the line and the key, and that key is left out.
  void Add(const BindingLine& line, const std::string& name, std::vector<std::string>& complaints);
  // What the physical set 1 key (code, extended) gives the game besides itself. Called for every key the
  // window takes. The second player's bindings (key2_...) give his keys only when two play; in a game of
  // one the keys they name are only themselves.
  BoundKey Map(std::uint8_t code, bool extended) const;
  // The names of the keys that give the game key now, for the help, in the script's names: its first own
  // key ("Ctrl" stands for both), then those bound to it ("Ctrl, Enter").
  std::string KeysOf(const GameKey& key) const;
  // Forgets every binding of the physical key (code, extended): it is only itself again.
  void Remove(std::uint8_t code, bool extended);
  // The settings file's value for the game key's line: the keys bound to it ("Enter, J"), or with none
  // its own first key ("Ctrl"), which binds nothing more. Written by the window's menu.
  std::string SettingValue(const GameKey& key) const;
  // A two-player session: the first player's shoot is the right Ctrl, the one a bound key then gives.
  // Called once by the host before the first key.
  void SetTwoPlayers(bool two) { twoPlayers_ = two; }

 private:
  struct Bound {
    std::uint8_t fromCode;
    bool fromExtended;
    std::size_t to;  // index into BindableGameKeys()
  };
  // True when the binding acts in this session: the first player's always, the second's when two play.
  bool Applies(const Bound& bound) const;

  std::vector<Bound> bound_;
  bool twoPlayers_ = false;
};

// Up to three key names nearest to a word that is none ("Escape": Esc; "KP_4": PadLeft), or none.
std::vector<std::string> NearestKeyNames(const std::string& word);

// The set 1 keys the port keeps for itself (help, pause, mute, menu: F1 to F4): never the game's, never
// bindable.
bool IsPortKey(std::uint8_t code, bool extended);
