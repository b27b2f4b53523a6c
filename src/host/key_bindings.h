// The player's choice of keys for the game's own keys, from the window's settings file
// ("key_shoot = Enter, RightCtrl", key names as scripts write them). A bound key enters the game as
// the game's key it is bound to, before anything is recorded, so a record holds the game's keys and
// replays the same whatever the binding. Every key not named in a binding stays what it is. The port's
// own keys (help, pause, mute) cannot be bound. No SDL here: the window and the tests share it.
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

// What a physical key gives the game.
struct BoundKey {
  std::uint8_t code = 0;
  bool extended = false;
  std::uint8_t ch = 0;   // the character to type with it (a bound key types its game key's, not its own)
  bool rebound = false;  // false: the key is the game's as it always was
};

class KeyBindings {
 public:
  // True for a settings name that is a binding ("key_up" and the like).
  static bool IsBindingSetting(const std::string& setting);
  // Takes one binding line of the file name; each bad key name, a key bound twice or a port key adds
  // one line to complaints naming the file, the line and the key, and that key is left out.
  void Add(const BindingLine& line, const std::string& name, std::vector<std::string>& complaints);
  // What the physical set 1 key (code, extended) gives the game. Called for every key the window takes.
  // The second player's bindings (key2_...) give his keys only when two play; in a game of one the keys
  // they name stay the first player's own.
  BoundKey Map(std::uint8_t code, bool extended) const;
  // The names of the keys that give the game key now, for the help, in the script's names: its first own
  // key not bound elsewhere ("Ctrl" stands for both), then those bound to it ("Ctrl, Enter").
  std::string KeysOf(const GameKey& key) const;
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

// The set 1 keys the port keeps for itself (help, pause, mute): never the game's, never bindable.
bool IsPortKey(std::uint8_t code, bool extended);
