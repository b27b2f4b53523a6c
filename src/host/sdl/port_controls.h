// The window's own controls over the game: its keys (the help, the pause, the sound, the menu) and the
// pad's, the menu and what each change in it does to the window, the keys and the settings file, the
// short line a change shows, and the speaker's loudness they set. Never the game's keys.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/key_bindings.h"
#include "host/overlay.h"
#include "host/port_menu.h"

class SdlWindow;
class WindowKeys;
class SessionCore;
class Speaker;

// What the controls act on, all kept by the window host.
struct PortParts {
  SdlWindow& window;
  WindowKeys& keys;
  SessionCore& session;
  Speaker& speaker;
  std::function<void()> show;  // the window drawn at once (a line to show)
};

// The settings the controls start from.
struct PortStart {
  int volume = 100;            // the speaker's loudness, 0 to 100
  bool mute = false;           // the speaker starts silent
  bool muteUnfocused = false;  // silent while another window has the keyboard
  KeyBindings bindings;        // the player's keys
  std::string settingsPath;    // where the changes are saved; empty: nowhere
};

class PortControls {
 public:
  PortControls(const PortParts& parts, PortStart start);
  // A key going down that is the window's business: a port key, or any key while the game stands still
  // (it closes the help, or waits for the pause key). True when it is used up here.
  bool TakeKey(const SDL_KeyboardEvent& key);
  // A pad's button in or for the menu: the left shoulder opens and closes it, and while it is up the
  // d-pad moves, A (or Start) chooses and B (or Back) goes back. True when the button was the menu's.
  bool TakePadButton(std::uint8_t button);
  // A pad asked for the pause (its Guide, or Back and Start).
  void PadPause();
  // True while the game stands still: the pause, the help or the window's menu is up.
  bool Holding() const;
  // The window gained or lost the keyboard: the loudness as mute_unfocused says.
  void SetFocused(bool focused);
  // A line over the picture for a moment, shown at once (a port key's, or the online game's).
  void Say(const std::string& text);
  // The short line shown now ("" for none); the window is drawn again when it came or went.
  const std::string& Notice();
  // True when the menu or the line notice is to be laid over the frame.
  bool Lays(const std::string& notice) const;
  // Lays the menu and the line notice over composed (640 values a row, height rows).
  void Lay(std::vector<std::uint8_t>& composed, int height, const std::string& notice) const;

 private:
  // F4 (or a pad's left shoulder button): the window's menu over the game, showing what is set now.
  void OpenMenu();
  // What a change in the menu does: applied to the window at once, saved at once, and said.
  void MenuApply(MenuChange change);
  // The game is made to stand still: what it holds is let go (recorded, so the replay lets go too).
  void HoldBegan(bool wasHolding);
  // The window's sound key: the speaker off or on at once, the game's own sound option untouched;
  // kept in the settings file for the next start.
  void ToggleMute();
  // The speaker's loudness: silent when muted, or away with mute_unfocused; else the volume.
  void ApplyVolume();
  int Players() const;

  PortParts parts_;
  PortStart settings_;
  PortNotice notice_;        // a port key's line, shown for a moment
  PortMenu menu_;            // the window's menu (F4)
  std::string shownNotice_;  // the line the window shows now
  bool muted_;
  bool focused_ = true;
};
