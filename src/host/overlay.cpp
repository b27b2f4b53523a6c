// "PAUSED" and the help over a copy of the visible page, in the machine's own 8x8 letters, and the
// pause and help the hosts keep.
#include "host/overlay.h"

#include <algorithm>

#include "host/key_bindings.h"
#include "machine/bitmap_font.h"
#include "machine/graph.h"

namespace {
// The box is the blue of the machine's palette with a white rim; headings yellow, keys light cyan.
constexpr std::uint8_t Blue = 1, Yellow = 14, White = 15;
constexpr int Glyph = BitmapGlyphSize;
constexpr int HelpLineHeight = 11;

// Draws straight into the caller's buffer, one byte a pixel and ScreenWidth bytes a row. The
// buffer must hold at least ScreenWidth x height bytes, as Fill checks against those two sizes and
// not the vector's own.
struct Canvas {
  std::vector<std::uint8_t>& pixels;
  int height;
  void Fill(int x, int y, int w, int h, std::uint8_t colour) {
    // Both loops are cut to the picture, so a box or letter partly outside it draws just what
    // falls inside, and a negative width or height draws nothing.
    for (int row = std::max(0, y); row < std::min(height, y + h); ++row)
      for (int col = std::max(0, x); col < std::min(ScreenWidth, x + w); ++col)
        pixels[static_cast<std::size_t>(row) * ScreenWidth + static_cast<std::size_t>(col)] = colour;
  }
  void Box(int x, int y, int w, int h) {
    Fill(x, y, w, h, White);
    Fill(x + 2, y + 2, w - 4, h - 4, Blue);
  }
  // Text in the 8x8 letters, each pixel scale x scale; returns the x after it.
  int Text(int x, int y, const std::string& text, std::uint8_t colour, int scale = 1) {
    for (const char raw : text) {
      const auto c = static_cast<unsigned char>(raw);
      for (int row = 0; row < Glyph; ++row) {
        const std::uint8_t bits = BitmapGlyphRow(c, row);
        // The highest bit is the leftmost pixel: bits 0x18 at scale 4 set columns 3 and 4, which
        // fill x + 12 to x + 19.
        for (int col = 0; col < Glyph; ++col)
          if ((bits & (0x80u >> col)) != 0) Fill(x + col * scale, y + row * scale, scale, scale, colour);
      }
      x += Glyph * scale;
    }
    return x;
  }
};

// One byte is one letter: "PAUSED" at scale 4 is 6 * 8 * 4 = 192 pixels.
int WidthOf(const std::string& text, int scale = 1) { return static_cast<int>(text.size()) * Glyph * scale; }

// Compares the text of the setting names, not their pointers; null when no key has that name,
// which HelpLines shows as "(none)".
const GameKey* Find(const char* setting) {
  for (const GameKey& key : BindableGameKeys())
    if (std::string(key.setting) == setting) return &key;
  return nullptr;
}
}  // namespace

void OverlayBox(std::vector<std::uint8_t>& out, int height, int x, int y, int w, int h) {
  Canvas{out, height}.Box(x, y, w, h);
}

int OverlayText(std::vector<std::uint8_t>& out, int height, int x, int y, const std::string& text, std::uint8_t colour,
                int scale) {
  return Canvas{out, height}.Text(x, y, text, colour, scale);
}

// The rows come out in the order they are drawn. The key names are copied as they stand at the
// call, so a change of bindings needs a new list.
std::vector<HelpLine> HelpLines(const KeyBindings& bindings, int players, bool pad, bool menu, bool page) {
  auto k = [&bindings](const char* setting) {
    const GameKey* key = Find(setting);
    const std::string keys = key != nullptr ? bindings.KeysOf(*key) : "";
    return keys.empty() ? std::string("(none)") : keys;
  };
  std::vector<HelpLine> lines = {
      {"Title screen", k("key_up") + ", " + k("key_right") + " / " + k("key_down") + ", " + k("key_left"),
       "change the option shown"},
      {"", k("key_enter"), "confirm the option, then the name"},
      {"", "letters, Backspace", "type your name (up to six letters)"},
      {"Match", k("key_up") + " / " + k("key_down") + " / " + k("key_left") + " / " + k("key_right"), "run"},
      {"", k("key_enter") + " or " + k("key_shoot"), "shoot, while you hold the ball"},
      {"", k("key_esc"), "leave the match"},
      {"End screens", k("key_enter") + ", then " + k("key_space"), "go on"},
      {"Play Again ?", k("key_y") + " or " + k("key_enter") + " / " + k("key_n"), "play another match / quit"},
  };
  if (players >= 2) {
    // Whose figure is whose, in their shirts' colours: the first player's red, the second's blue.
    lines.push_back({"Two players", "red shirt", "first player: score on the left", 12});
    lines.push_back({"", "blue shirt", "second player: score on the right", 9});
    // Only the first of the second player's keys carries the heading; the empty where marks the
    // others as belonging to it.
    bool first = true;
    for (const GameKey& key : BindableGameKeys()) {
      if (key.player != 2) continue;
      lines.push_back({first ? "Second player" : "", bindings.KeysOf(key), key.what});
      first = false;
    }
  }
  lines.push_back({"Anywhere", "F1", "these keys; any key closes them"});
  lines.push_back({"", "Pause or F2", "pause; the same key goes on"});
  lines.push_back({"", "F3", "sound off and on"});
  if (menu && page) lines.push_back({"", "F4 or Menu", "the page's menu: sound, picture, keys, quit"});
  if (menu && !page) lines.push_back({"", "F4", "the window's menu: sound, picture, keys, quit"});
  lines.push_back({"", "Alt+Enter", page ? "full screen and back" : "window or full screen"});
  if (pad) {
    lines.push_back({"Gamepad", "d-pad, left stick", "the arrow keys"});
    lines.push_back({"", "A or Start / X", "Enter / Ctrl"});
    lines.push_back({"", "Y / B / Back", "Space / N / Esc"});
    lines.push_back({"", "Guide, Back+Start", "pause; the same goes on"});
    if (menu && !page) lines.push_back({"", "left shoulder", "the window's menu"});
  }
  return lines;
}

void ComposeOverlay(const std::uint8_t* page, int height, Overlay what, const std::vector<HelpLine>& help,
                    std::vector<std::uint8_t>& out) {
  const std::size_t size = static_cast<std::size_t>(ScreenWidth) * static_cast<std::size_t>(height);
  // The copy comes before any drawing, so the page itself is not touched and Overlay::None leaves
  // a plain copy in out.
  out.assign(page, page + size);
  Canvas canvas{out, height};
  if (what == Overlay::Paused) {
    const std::string word = "PAUSED";
    // The word's 192 x 32 pixels get 24 of margin at each side and 16 above and below: a box of
    // 240 x 64, at x 200 on a row of 640.
    const int scale = 4, w = WidthOf(word, scale) + 48, h = Glyph * scale + 32;
    const int x = (ScreenWidth - w) / 2, y = (height - h) / 2;
    canvas.Box(x, y, w, h);
    canvas.Text(x + 24, y + 16, word, Yellow, scale);
    return;
  }
  if (what != Overlay::Help) return;
  std::size_t whereChars = 0, keysChars = 0, whatChars = 0;
  for (const HelpLine& line : help) {
    whereChars = std::max(whereChars, line.where.size());
    keysChars = std::max(keysChars, line.keys.size());
    whatChars = std::max(whatChars, line.what.size());
  }
  const int x = 8, w = ScreenWidth - 16;
  const int whereX = x + 12;
  // The two extra letters are the gap between columns: with a longest heading of 13 letters the
  // keys start at 20 + 15 * 8 = 140.
  const int keysX = whereX + static_cast<int>(whereChars + 2) * Glyph;
  // The keys take what room the longest "what" leaves; longer keys (many bound) go on over more rows.
  const int whatX =
      std::min(keysX + static_cast<int>(keysChars + 2) * Glyph, x + w - 12 - static_cast<int>(whatChars) * Glyph);
  // One letter is held back as a gap before the next column: keysX 140 and whatX 260 leave 120 / 8
  // - 1 = 14 letters. The floor of 8 keeps the cutting below going forward even when the columns
  // meet.
  const auto room = static_cast<std::size_t>(std::max(8, (whatX - keysX) / Glyph - 1));
  // where and what point into help or at none, so both must outlive the rows; keys is a copy
  // because it gets cut into pieces.
  struct Row {
    const std::string* where;
    std::string keys;
    const std::string* what;
    std::uint8_t keysColour;
  };
  std::vector<Row> rows;
  const std::string none;
  for (const HelpLine& line : help) {
    std::string keys = line.keys;
    bool first = true;
    // The test stands at the end so that a line without keys still gets its one row.
    do {
      std::size_t cut = keys.size();
      if (cut > room) {
        // Cuts at the last space that fits, or inside the word when there is none: with room 14,
        // "letters, Backspace" becomes "letters," and "Backspace".
        cut = keys.rfind(' ', room);
        if (cut == std::string::npos || cut == 0) cut = room;
      }
      rows.push_back(
          Row{first ? &line.where : &none, keys.substr(0, cut), first ? &line.what : &none, line.keysColour});
      // Skips the spaces at the cut. When nothing follows, the search gives npos and min turns it
      // into the length, so keys becomes empty and the loop ends.
      keys = keys.substr(std::min(keys.size(), keys.find_first_not_of(' ', cut)));
      first = false;
    } while (!keys.empty());
  }
  // Title, margins and footer take 64 pixels: 20 rows make 64 + 220 = 284. The box never grows
  // beyond height - 8, and rows that then do not fit are left out below.
  const int h = std::min(height - 8, 24 + 16 + static_cast<int>(rows.size()) * HelpLineHeight + 24);
  const int y = std::max(4, (height - h) / 2);
  canvas.Box(x, y, w, h);
  const std::string title = "RimBlaze: the keys";
  canvas.Text((ScreenWidth - WidthOf(title, 2)) / 2, y + 8, title, Yellow, 2);
  int lineY = y + 32;
  for (const Row& row : rows) {
    // Keeps the rows clear of the footer, which starts at y + h - 16.
    if (lineY + Glyph > y + h - 20) break;
    if (!row.where->empty()) canvas.Text(whereX, lineY, *row.where, Yellow);
    canvas.Text(keysX, lineY, row.keys, row.keysColour);
    canvas.Text(whatX, lineY, *row.what, White);
    lineY += HelpLineHeight;
  }
  const std::string footer = "Any key goes back to the game.";
  canvas.Text((ScreenWidth - WidthOf(footer)) / 2, y + h - 16, footer, White);
}

void LayNotice(std::vector<std::uint8_t>& out, int height, const std::string& text) {
  if (text.empty()) return;
  Canvas canvas{out, height};
  // Twice the letters' size, or once where a long line would not fit so.
  const int scale = WidthOf(text, 2) + 24 <= ScreenWidth ? 2 : 1;
  // "Volume 60" at scale 2 is 9 * 16 = 144 pixels wide, so its box is 168 x 30; the margins are
  // split evenly by the text's offset of 12 and 7.
  const int w = WidthOf(text, scale) + 24, h = Glyph * scale + 14;
  const int x = (ScreenWidth - w) / 2, y = 12;
  canvas.Box(x, y, w, h);
  canvas.Text(x + 12, y + 7, text, Yellow, scale);
}

void PauseAndHelp::PauseKey() {
  if (help_) {
    help_ = false;  // the pause key closes the help like any key, and then pauses or goes on
  }
  paused_ = !paused_;
}

// Leaves paused_ alone, so closing help that was opened over a pause shows the pause again.
void PauseAndHelp::HelpKey() { help_ = !help_; }

// A pause without help is not ended here: the answer is false and paused_ stays set.
bool PauseAndHelp::OtherKey() {
  if (!help_) return false;
  help_ = false;
  return true;
}
