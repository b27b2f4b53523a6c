// The window's menu: its pages, the keys it reads, what it saves and how it is drawn.
#include "host/port_menu.h"

#include <algorithm>

#include "host/overlay.h"
#include "machine/graph.h"
#include "script/script_reader.h"

namespace {
// Runs the menu as a small state machine over its own copies of the settings and key bindings.
// Open loads the copies, Press sends each key to the handler of the current page, and the returned
// MenuChange tells the caller what changed; SavedValues and Notice turn that same value into text
// to store or show. row_ is an index into the rows shown, not a fixed row number, so the handlers
// and Compose must build their lists in the same order. Compose only reads the state and draws it.
constexpr std::uint8_t LightGrey = 7, LightGreen = 10, LightCyan = 11, LightRed = 12, Yellow = 14, White = 15;
constexpr int Glyph = 8, RowHeight = 14;
// The values index the list of texts in Rows, so a new row must go in at the same place in both;
// MainRows stays last because it is the count.
enum MainRow : int { Sound, Volume, Scale, Fullscreen, Pixels, Aspect, Keys, Defaults, Quit, Back, MainRows };

std::string OnOff(bool on) { return on ? "On" : "Off"; }
// A row of a label and its value, the value from column 22 on.
std::string Row(const std::string& label, const std::string& value) {
  // "Sound" gets 17 spaces, so its value starts at column 22, where Compose changes colour. A
  // label of 22 letters or more still gets one space.
  return label + std::string(label.size() < 22 ? 22 - label.size() : 1, ' ') + value;
}
}  // namespace

// Starts afresh on the main page each time. Later changes touch only these copies, so the caller
// has to take them over itself.
void PortMenu::Open(const PortSettings& settings, const KeyBindings& bindings, int players, bool page) {
  open_ = true;
  forPage_ = page;
  page_ = Page::Main;
  row_ = 0;
  players_ = players;
  waitingForKey_ = false;
  message_.clear();
  settings_ = settings;
  bindings_ = bindings;
}

// Rows and KeysPress both use this list, which is what makes row_ point at the key that is drawn
// beside the marker.
std::vector<const GameKey*> PortMenu::KeysShown() const {
  std::vector<const GameKey*> keys;
  for (const GameKey& key : BindableGameKeys())
    if (key.player <= players_) keys.push_back(&key);
  return keys;
}

std::vector<int> PortMenu::MainRowsShown() const {
  std::vector<int> rows;
  // The page's menu leaves out the window scale and fullscreen, so the rows after them move up by
  // two there.
  for (int row = 0; row < MainRows; ++row)
    if (!forPage_ || (row != Scale && row != Fullscreen)) rows.push_back(row);
  return rows;
}

// Finds where a main row stands in the list shown: Keys is at 6 in the window's menu and at 4 in
// the page's. A row not shown would give the length of the list.
int PortMenu::RowIndexOf(int mainRow) const {
  const std::vector<int> rows = MainRowsShown();
  return static_cast<int>(std::find(rows.begin(), rows.end(), mainRow) - rows.begin());
}

std::vector<std::string> PortMenu::Rows() const {
  if (page_ == Page::Keys) {
    std::vector<std::string> rows;
    for (const GameKey* key : KeysShown()) {
      // The player is named only when two play, as the same action then appears once for each.
      const std::string who = players_ == 2 ? (key->player == 1 ? "1st " : "2nd ") : "";
      rows.push_back(Row(who + key->what, bindings_.KeysOf(*key)));
    }
    rows.push_back("Back");
    return rows;
  }
  if (page_ == Page::QuitAsked) return {"Quit RimBlaze?  Y / N"};
  const std::vector<std::string> all = {Row("Sound", OnOff(settings_.sound)),
                                        Row("Volume", std::to_string(settings_.volume)),
                                        Row("Window scale", std::to_string(settings_.scale)),
                                        Row("Fullscreen", OnOff(settings_.fullscreen)),
                                        Row("Pixels", settings_.sharp ? "Sharp" : "Smooth"),
                                        Row("640x350 screen", settings_.aspect ? "4:3" : "Square pixels"),
                                        "Keys ...",
                                        "Default keys",
                                        "Quit RimBlaze",
                                        "Back to the game"};
  std::vector<std::string> rows;
  // Picks by the row's fixed number, not its place on the screen, so left out rows do not shift
  // the texts.
  for (int row : MainRowsShown()) rows.push_back(all[static_cast<std::size_t>(row)]);
  return rows;
}

MenuChange PortMenu::Press(MenuKey key, std::uint8_t code, bool extended) {
  if (!open_) return MenuChange::None;
  // The question takes all keys until it is answered; others leave it up. row_ is kept, so a No
  // returns to the quit row.
  if (page_ == Page::QuitAsked) {
    if (key == MenuKey::Yes || key == MenuKey::Enter) {
      open_ = false;
      return MenuChange::Quit;
    }
    if (key == MenuKey::No || key == MenuKey::Esc) page_ = Page::Main;
    return MenuChange::None;
  }
  return page_ == Page::Keys ? KeysPress(key, code, extended) : MainPress(key);
}

MenuChange PortMenu::MainPress(MenuKey key) {
  message_.clear();
  // Enter counts as a step up, like Right; the rows that hold a number also let it wrap from the
  // top value to the lowest.
  const int step = key == MenuKey::Left ? -1 : key == MenuKey::Right || key == MenuKey::Enter ? 1 : 0;
  const std::vector<int> shown = MainRowsShown();
  const int count = static_cast<int>(shown.size());
  switch (key) {
    // Adding count before the remainder keeps it from going negative: from row 0 of 10, (0 + 10 -
    // 1) % 10 is 9, the last row.
    case MenuKey::Up: row_ = (row_ + count - 1) % count; return MenuChange::None;
    case MenuKey::Down: row_ = (row_ + 1) % count; return MenuChange::None;
    case MenuKey::Esc: open_ = false; return MenuChange::Closed;
    case MenuKey::Left:
    case MenuKey::Right:
    case MenuKey::Enter: break;
    default: return MenuChange::None;
  }
  const int chosen = shown[static_cast<std::size_t>(row_)];
  switch (chosen) {
    case Sound: settings_.sound = !settings_.sound; return MenuChange::Sound;
    case Volume: {
      const int was = settings_.volume;
      // Rounds down to a ten before stepping, so 45 goes to 50 on Right. At 100 Enter starts again
      // from 0, while Right stays at 100 and reports no change.
      settings_.volume = key == MenuKey::Enter && was == 100 ? 0 : std::clamp(was / 10 * 10 + 10 * step, 0, 100);
      return settings_.volume == was ? MenuChange::None : MenuChange::Volume;
    }
    case Scale: {
      const int was = settings_.scale;
      // With a largest scale of 3, Enter goes 1, 2, 3, 1 and Right stops at 3. The inner max keeps
      // the upper bound from falling below 1, which clamp does not allow.
      settings_.scale = key == MenuKey::Enter && was == settings_.largestScale
                            ? 1
                            : std::clamp(was + step, 1, std::max(1, settings_.largestScale));
      return settings_.scale == was ? MenuChange::None : MenuChange::Scale;
    }
    // An on and off row flips for Left, Right and Enter alike; the step's direction plays no part.
    case Fullscreen: settings_.fullscreen = !settings_.fullscreen; return MenuChange::Fullscreen;
    case Pixels: settings_.sharp = !settings_.sharp; return MenuChange::Sharp;
    case Aspect: settings_.aspect = !settings_.aspect; return MenuChange::Aspect;
    default: break;
  }
  // The rows left are commands, so Left and Right must not set them off.
  if (key != MenuKey::Enter) return MenuChange::None;
  switch (chosen) {
    case Keys:
      page_ = Page::Keys;
      row_ = 0;
      return MenuChange::None;
    case Defaults:
      bindings_ = KeyBindings{};
      // Has to follow the assignment, which replaces the whole object and with it the number of
      // players set before.
      bindings_.SetTwoPlayers(players_ == 2);
      message_ = "The keys are the defaults again";
      return MenuChange::Keys;
    case Quit: page_ = Page::QuitAsked; return MenuChange::None;
    case Back: open_ = false; return MenuChange::Closed;
    default: return MenuChange::None;
  }
}

MenuChange PortMenu::KeysPress(MenuKey key, std::uint8_t code, bool extended) {
  refused_ = false;
  const std::vector<const GameKey*> keys = KeysShown();
  // One more than the keys, for the "Back" row at the end; that row has no entry in keys, so it
  // must be handled before keys is indexed.
  const int rows = static_cast<int>(keys.size()) + 1;
  if (waitingForKey_) {
    // Cleared before the key is looked at, so each Enter waits for a single key, whether it is
    // bound, refused or Esc.
    waitingForKey_ = false;
    if (key == MenuKey::Esc) {
      message_.clear();
      return MenuChange::None;
    }
    const GameKey& to = *keys[static_cast<std::size_t>(row_)];
    const std::string name = ScriptKeyName(code, extended);
    if (name.empty()) {
      refused_ = true;
      message_ = "That key has no name; not bound";
      return MenuChange::None;
    }
    // The key leaves whatever it was bound to before, then gives this game key; refused, all stays.
    KeyBindings tried = bindings_;
    tried.Remove(code, extended);
    std::vector<std::string> complaints;
    // Add reports a refusal through complaints. All work is on the copy, so returning early also
    // undoes the Remove above.
    tried.Add(BindingLine{to.setting, name, 0}, "menu", complaints);
    if (!complaints.empty()) {
      const std::string& why = complaints.front();
      // Drops all up to and including the setting's name and ": ", leaving the reason alone: for a
      // setting "key_up" the text starts 8 letters after the match. Without a match the whole
      // complaint is shown.
      const std::size_t at = why.find(std::string(to.setting) + ": ");
      message_ = at == std::string::npos ? why : why.substr(at + std::string(to.setting).size() + 2);
      refused_ = true;
      return MenuChange::None;
    }
    bindings_ = tried;
    message_ = std::string(to.what) + ": " + bindings_.KeysOf(to);
    return MenuChange::Keys;
  }
  message_.clear();
  switch (key) {
    case MenuKey::Up: row_ = (row_ + rows - 1) % rows; return MenuChange::None;
    case MenuKey::Down: row_ = (row_ + 1) % rows; return MenuChange::None;
    case MenuKey::Esc:
      page_ = Page::Main;
      // Puts the marker back on the row that led here, wherever it stands in this menu.
      row_ = RowIndexOf(Keys);
      return MenuChange::None;
    case MenuKey::Enter:
      if (row_ == rows - 1) {
        page_ = Page::Main;
        row_ = RowIndexOf(Keys);
        return MenuChange::None;
      }
      waitingForKey_ = true;
      message_ = std::string("Press the key for ") + keys[static_cast<std::size_t>(row_)]->what + " (Esc: keep)";
      return MenuChange::None;
    default: return MenuChange::None;
  }
}

std::vector<std::pair<std::string, std::string>> PortMenu::SavedValues(MenuChange change) const {
  switch (change) {
    // The stored value is the reverse of the setting: sound on is saved as mute 0.
    case MenuChange::Sound: return {{"mute", settings_.sound ? "0" : "1"}};
    case MenuChange::Volume: return {{"volume", std::to_string(settings_.volume)}};
    case MenuChange::Scale: return {{"scale", std::to_string(settings_.scale)}};
    case MenuChange::Fullscreen: return {{"fullscreen", settings_.fullscreen ? "1" : "0"}};
    case MenuChange::Sharp: return {{"sharp", settings_.sharp ? "1" : "0"}};
    case MenuChange::Aspect: return {{"aspect", settings_.aspect ? "on" : "off"}};
    case MenuChange::Keys: {
      std::vector<std::pair<std::string, std::string>> values;
      // Writes out all the keys, not just the one chosen, since binding a key may have taken it
      // from another; the second player's are included even when one plays.
      for (const GameKey& key : BindableGameKeys()) values.emplace_back(key.setting, bindings_.SettingValue(key));
      return values;
    }
    default: return {};
  }
}

std::string PortMenu::Notice(MenuChange change) const {
  switch (change) {
    case MenuChange::Sound: return settings_.sound ? "Sound on" : "Sound off";
    case MenuChange::Volume: return "Volume " + std::to_string(settings_.volume);
    case MenuChange::Scale: return "Scale " + std::to_string(settings_.scale);
    case MenuChange::Fullscreen: return settings_.fullscreen ? "Fullscreen" : "Window";
    case MenuChange::Sharp: return settings_.sharp ? "Sharp pixels" : "Smooth pixels";
    case MenuChange::Aspect: return settings_.aspect ? "640x350 at 4:3" : "640x350 square pixels";
    // This is the message KeysPress or the defaults row left, so it must be fetched before the
    // next key clears it.
    case MenuChange::Keys: return message_;
    default: return "";
  }
}

void PortMenu::Compose(std::vector<std::uint8_t>& out, int height) const {
  if (!open_) return;
  const std::vector<std::string> rows = Rows();
  const int w = 60 * Glyph;
  // Ten rows make 40 + 140 + 60 = 240 pixels, 40 for the title and 60 for the message and footer;
  // a low picture caps it at height - 8.
  const int h = std::min(height - 8, 40 + static_cast<int>(rows.size()) * RowHeight + 60);
  const int x = (ScreenWidth - w) / 2, y = std::max(4, (height - h) / 2);
  OverlayBox(out, height, x, y, w, h);
  const std::string title = page_ == Page::Keys ? "The keys" : forPage_ ? "RimBlaze: the page" : "RimBlaze: the window";
  OverlayText(out, height, (ScreenWidth - static_cast<int>(title.size()) * Glyph * 2) / 2, y + 10, title, Yellow, 2);
  int rowY = y + 40;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Rows stop above the bottom 48 pixels, where the message lines and the footer are drawn.
    if (rowY + Glyph > y + h - 48) break;
    const bool chosen = page_ != Page::QuitAsked && static_cast<int>(i) == row_;
    if (chosen) OverlayText(out, height, x + 16, rowY, ">", Yellow);
    const std::string& row = rows[i];
    const std::size_t cut = std::min<std::size_t>(row.size(), 22);
    const int after = OverlayText(out, height, x + 32, rowY, row.substr(0, cut), chosen ? Yellow : White);
    // The value goes on where the label ended. At most 30 letters are drawn, so the row ends at x
    // + 32 + 52 * 8 = x + 448, inside the box's 480.
    if (row.size() > cut) OverlayText(out, height, after, rowY, row.substr(cut, 30), LightCyan);
    rowY += RowHeight;
  }
  // The message on up to two lines, parted at a space.
  std::string rest = message_;
  for (int line = 0; line < 2 && !rest.empty(); ++line) {
    std::size_t cut = rest.size();
    // 56 letters take 448 pixels, which from x + 16 still fit the box. Text beyond the second line
    // is not drawn.
    if (cut > 56) {
      cut = rest.rfind(' ', 56);
      if (cut == std::string::npos || cut == 0) cut = 56;
    }
    // Waiting comes first: yellow while a key is awaited, then red for a refusal and green for a
    // change that was made.
    const std::uint8_t colour = waitingForKey_ ? Yellow : refused_ ? LightRed : LightGreen;
    OverlayText(out, height, x + 16, y + h - 44 + line * 12, rest.substr(0, cut), colour);
    rest = rest.substr(std::min(rest.size(), rest.find_first_not_of(' ', cut)));
  }
  const std::string footer = page_ == Page::QuitAsked ? "Y or Enter quits, N or Esc goes back"
                             : page_ == Page::Keys    ? "Enter, then the key to add; Esc goes back"
                                                      : "Up, Down: choose  Left, Right, Enter: change  Esc";
  OverlayText(out, height, x + 16, y + h - 16, footer, LightGrey);
}
