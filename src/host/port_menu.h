// The window's menu over the game (F4, or a pad's left shoulder button): the sound and its volume, the
// window's scale and fullscreen, sharp or smooth pixels, the shape of the 640x350 screen, the keys
// bound by pressing them (each of the game's keys, each player's, and back to the defaults) and Quit,
// which asks first. It keeps the settings it shows and says what changed; the host applies and saves
// them. Drawn in the machine's colours and 8x8 letters over a copy of the shown page. No SDL here.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/key_bindings.h"

// What the menu sets.
struct PortSettings {
  bool sound = true;
  int volume = 100;      // 0 to 100, in steps of 10
  int scale = 1;         // the window's whole multiple, 1 to largestScale
  int largestScale = 1;  // the largest that fits the desktop
  bool fullscreen = false;
  bool sharp = false;  // whole multiples only
  bool aspect = true;  // the 640x350 screen at 4:3
};

// The keys the menu reads: its own moves, or any other key (for a binding) by its set 1 code.
enum class MenuKey : std::uint8_t { Up, Down, Left, Right, Enter, Esc, Yes, No, Other };

// What a key in the menu did.
enum class MenuChange : std::uint8_t { None, Closed, Sound, Volume, Scale, Fullscreen, Sharp, Aspect, Keys, Quit };

class PortMenu {
 public:
  // Opens the menu on its first row with the settings and bindings in force; players: 1 or 2. The page's
  // menu (page true) leaves out the window's scale and fullscreen, which the browser keeps.
  void Open(const PortSettings& settings, const KeyBindings& bindings, int players, bool page = false);
  bool IsOpen() const { return open_; }
  // A key went down in the menu; for MenuKey::Other (and any key while a binding waits for its key)
  // code and extended are the physical key's. Says what changed.
  MenuChange Press(MenuKey key, std::uint8_t code = 0, bool extended = false);
  const PortSettings& Settings() const { return settings_; }
  const KeyBindings& Bindings() const { return bindings_; }
  // The settings file's lines for a change ("volume" "60"); none for Closed and Quit.
  std::vector<std::pair<std::string, std::string>> SavedValues(MenuChange change) const;
  // The short line the window shows for a change ("Volume 60"), or "".
  std::string Notice(MenuChange change) const;
  // Lays the menu over out, a copy of the shown page of height rows.
  void Compose(std::vector<std::uint8_t>& out, int height) const;

 private:
  enum class Page : std::uint8_t { Main, Keys, QuitAsked };
  std::vector<std::string> Rows() const;          // the rows of the page shown
  std::vector<int> MainRowsShown() const;         // the main page's rows, the page's without the window's
  int RowIndexOf(int mainRow) const;              // where a main row stands among those shown
  std::vector<const GameKey*> KeysShown() const;  // the game keys the key page lists
  MenuChange MainPress(MenuKey key);
  MenuChange KeysPress(MenuKey key, std::uint8_t code, bool extended);

  bool open_ = false;
  Page page_ = Page::Main;
  int row_ = 0;
  int players_ = 1;
  bool forPage_ = false;        // the browser's menu: no scale, no fullscreen
  bool waitingForKey_ = false;  // the key page waits for the key to bind to its row
  std::string message_;         // a binding refused, or the key just bound
  bool refused_ = false;        // the message says why a key was not bound
  PortSettings settings_;
  KeyBindings bindings_;
};
