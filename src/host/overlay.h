// What a host shows over the game's picture while the game stands still: "PAUSED", or the keys of
// every screen. It is laid over a copy of the visible page on its way to the screen, never drawn into
// the game's pages, so the game's picture and a record's replay stay exactly as they are. No SDL here:
// the window and the browser share it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class KeyBindings;

enum class Overlay : std::uint8_t { None, Paused, Help };

// One line of the help: a heading (where empty, keys the heading's text), or a key and what it does.
struct HelpLine {
  std::string where;             // "Title screen", or empty for a further line of the same screen
  std::string keys;              // "Enter"
  std::string what;              // "confirm the option, then the name"
  std::uint8_t keysColour = 11;  // the colour of keys: light cyan, or the colour it names ("red shirt")
};

// The help's lines: the keys of every screen as bindings gives them, the second player's keys when
// players is 2, the window's own keys (its menu's F4 and left shoulder button when menu is true), and
// the gamepad's when pad is true. For the page (page true) the keys are the page's own: F4 or its Menu
// button for its menu, Alt+Enter for the page's full screen, and no shoulder button.
std::vector<HelpLine> HelpLines(const KeyBindings& bindings, int players, bool pad, bool menu = false,
                                bool page = false);

// For the port's own screens over a copy of the page (640 pixel values a row, height rows): a box in
// the machine's blue with a white rim, and text in its 8x8 letters, each pixel scale x scale (returns
// the x after it).
void OverlayBox(std::vector<std::uint8_t>& out, int height, int x, int y, int w, int h);
int OverlayText(std::vector<std::uint8_t>& out, int height, int x, int y, const std::string& text, std::uint8_t colour,
                int scale = 1);

// Copies the visible page (640 pixel values a row, height rows) into out and lays what over it: a box
// with "PAUSED" in the middle, or the help's lines in a box over most of the picture.
void ComposeOverlay(const std::uint8_t* page, int height, Overlay what, const std::vector<HelpLine>& help,
                    std::vector<std::uint8_t>& out);

// Lays a short line of the port's ("Sound off", "Volume 60") over out, a copy of the visible page
// (640 pixel values a row, height rows): a small box at the top of the picture, its letters twice their
// size unless the line is too long for that.
void LayNotice(std::vector<std::uint8_t>& out, int height, const std::string& text);

// The line a port key or a change of setting shows over the picture for about a second. Timed on the
// host's own clock (milliseconds), never the game's, so it changes neither the game nor a record.
class PortNotice {
 public:
  static constexpr std::int64_t ShownMs = 1200;
  // Shows text from nowMs on, in place of any line shown.
  void Say(const std::string& text, std::int64_t nowMs) {
    text_ = text;
    until_ = nowMs + ShownMs;
  }
  // The line shown at nowMs, or "" once its time is up.
  const std::string& Shown(std::int64_t nowMs) const { return nowMs < until_ ? text_ : none_; }

 private:
  std::string text_, none_;
  std::int64_t until_ = 0;
};

// The port's pause and help, as the window and the page keep them: the Pause key (or F2, or the pad's)
// stops the game and goes on again; F1 shows the help, and any key closes it, back to a pause if one was
// on. While either is up the game clock stands still and no key reaches the game.
class PauseAndHelp {
 public:
  // The pause key went down: pause, or go on.
  void PauseKey();
  // F1 went down: the help, or (when it is up) closes it.
  void HelpKey();
  // Any other key went down: closes the help. True when it did (the key is then used up).
  bool OtherKey();
  // True while the game stands still.
  bool Holding() const { return paused_ || help_; }
  // What is shown over the picture now.
  Overlay Shown() const { return help_ ? Overlay::Help : paused_ ? Overlay::Paused : Overlay::None; }

 private:
  bool paused_ = false;
  bool help_ = false;
};
