// The pause and the help laid over the shown frame: the pause key goes on and off, any key closes the
// help, the pause key closes it and then pauses or goes on; the overlay is laid over a copy of the page
// (the page untouched), fits the 350-line mode, and its help names the keys as they are bound, the
// second player's only when two play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/key_bindings.h"
#include "host/overlay.h"
#include "host/png_capture.h"
#include "host/sdl/settings_file.h"
#include "machine/graph.h"
#include "support/test_support.h"

namespace {
// The settings file's text read as the window reads it: its bindings and every complaint.
KeyBindings BindingsOf(const std::string& text, std::vector<std::string>& complaints) {
  KeyBindings bindings;
  ParseSettings(text, "k.conf", complaints, &bindings);
  return bindings;
}
}  // namespace

TEST(PauseAndHelp, ThePauseKeyGoesOnAndAnyKeyClosesTheHelp) {
  PauseAndHelp h;
  EXPECT_FALSE(h.Holding());
  EXPECT_FALSE(h.OtherKey());  // a key while nothing is up is the game's
  h.PauseKey();
  EXPECT_EQ(h.Shown(), Overlay::Paused);
  EXPECT_FALSE(h.OtherKey());  // keys do not end a pause
  EXPECT_TRUE(h.Holding());
  h.HelpKey();
  EXPECT_EQ(h.Shown(), Overlay::Help);
  EXPECT_TRUE(h.OtherKey());  // closes the help, back to the pause
  EXPECT_EQ(h.Shown(), Overlay::Paused);
  h.PauseKey();
  EXPECT_FALSE(h.Holding());
  h.HelpKey();
  EXPECT_EQ(h.Shown(), Overlay::Help);
  h.HelpKey();  // F1 again closes it
  EXPECT_FALSE(h.Holding());
}

// The pause key is a key like any other to the help: it closes it, and then pauses or goes on as it
// always does. Each sequence of keys (H the help's F1, P Pause or F2, K any other key) and what then shows.
TEST(PauseAndHelp, ThePauseKeyClosesTheHelpAndThenPausesOrGoesOn) {
  struct Case {
    const char* keys;
    Overlay shown;
  };
  const Case cases[] = {
      {"HP", Overlay::Paused},    // the help alone: Pause closes it and pauses
      {"PHP", Overlay::None},     // the help over a pause: Pause closes it and goes on
      {"HPP", Overlay::None},     // the pause that followed goes on at the next Pause
      {"HPH", Overlay::Help},     // the help again over that pause
      {"HPHK", Overlay::Paused},  // and a key closes it back to the pause
      {"PHPH", Overlay::Help},    // after going on, the help over the running game
      {"PHPHK", Overlay::None},
  };
  for (const Case& c : cases) {
    PauseAndHelp h;
    bool usedUp = false;
    for (const char* k = c.keys; *k != 0; ++k) {
      if (*k == 'H') h.HelpKey();
      if (*k == 'P') h.PauseKey();
      if (*k == 'K') usedUp = h.OtherKey();
    }
    EXPECT_EQ(h.Shown(), c.shown) << c.keys;
    EXPECT_EQ(h.Holding(), c.shown != Overlay::None) << c.keys;
    if (c.keys[std::string(c.keys).size() - 1] == 'K') {
      EXPECT_TRUE(usedUp) << c.keys << ": the key that closed the help reached the game";
    }
  }
}

TEST(Overlay, IsLaidOverACopyAndTheHelpNamesTheBoundKeys) {
  std::vector<std::uint8_t> page(static_cast<std::size_t>(ScreenWidth) * 480, 6);
  std::vector<std::uint8_t> out;
  std::vector<std::string> complaints;
  const KeyBindings b = BindingsOf("key_shoot = J\n", complaints);
  const std::vector<HelpLine> help = HelpLines(b, 1, true);
  bool named = false;
  for (const HelpLine& line : help) named = named || line.keys == "Enter or Ctrl, J";
  EXPECT_TRUE(named);
  for (Overlay what : {Overlay::Paused, Overlay::Help}) {
    ComposeOverlay(page.data(), 480, what, help, out);
    ASSERT_EQ(out.size(), page.size());
    std::size_t changed = 0;
    for (std::size_t i = 0; i < out.size(); ++i) changed += out[i] != 6;
    EXPECT_GT(changed, 5000u);
    EXPECT_EQ(out[0], 6);                           // the corner is the picture's
    for (std::uint8_t px : page) ASSERT_EQ(px, 6);  // the page itself is untouched
  }
  ComposeOverlay(page.data(), 350, Overlay::Help, help, out);  // the 350-line mode: it fits
  EXPECT_EQ(out.size(), static_cast<std::size_t>(ScreenWidth) * 350);
  ComposeOverlay(page.data(), 480, Overlay::None, help, out);
  EXPECT_EQ(out, page);
  // Many keys bound: the help still keeps inside its box (the right edge stays the picture's).
  const KeyBindings many = BindingsOf(
      "key_up = I, PadUp, Home\nkey_down = K, PadDown, End\nkey_left = J, PadLeft, Delete\n"
      "key_right = L, PadRight, PageDown\nkey_enter = G, Tab, Insert\nkey_shoot = F, RightShift, Menu\n",
      complaints);
  EXPECT_TRUE(complaints.empty()) << (complaints.empty() ? "" : complaints[0]);
  ComposeOverlay(page.data(), 480, Overlay::Help, HelpLines(many, 1, true), out);
  for (int y = 0; y < 480; ++y)
    for (int x = ScreenWidth - 8; x < ScreenWidth; ++x)
      ASSERT_EQ(out[static_cast<std::size_t>(y * ScreenWidth + x)], 6) << x << "," << y;
  // A second player's keys are listed only when two play.
  const std::vector<HelpLine> one = HelpLines(b, 1, false), two = HelpLines(b, 2, false);
  ASSERT_EQ(two.size(), one.size() + 7);  // whose figure is whose, then his up, down, left, right and shoot
  bool shirts = false;
  for (std::size_t i = 0; i + 1 < two.size(); ++i)
    shirts = shirts || (two[i].where == "Two players" && two[i].keys == "red shirt" && two[i].keysColour == 12 &&
                        two[i].what.find("left") != std::string::npos && two[i + 1].keys == "blue shirt" &&
                        two[i + 1].keysColour == 9 && two[i + 1].what.find("right") != std::string::npos);
  EXPECT_TRUE(shirts) << "the help does not say whose figure is whose";
  for (const HelpLine& line : one) EXPECT_EQ(line.keys.find("shirt"), std::string::npos);
  {
    std::vector<std::uint8_t> page2(static_cast<std::size_t>(ScreenWidth) * 480, 0), shown;
    ComposeOverlay(page2.data(), 480, Overlay::Help, two, shown);
    std::vector<std::uint32_t> argb(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) argb[i] = 0xFF000000u | PaletteRgb(shown[i]);
    const std::string dir = FreshArtifactFolder("overlay", "two_players_help");
    EXPECT_TRUE(WriteArgbPng(dir + "/help.png", ScreenWidth, 480, argb.data()));
  }
  bool secondNamed = false;
  for (const HelpLine& line : two)
    if (line.where == "Second player") secondNamed = line.keys == "W" && line.what == "up";
  EXPECT_TRUE(secondNamed);
  for (const HelpLine& line : one) EXPECT_NE(line.where, "Second player");
}

// The page's help names the page's own keys (F4 or its Menu button, the page's full screen) and never the
// window; the window's help names the window's, with its pad's shoulder button, which the page lacks.
TEST(Overlay, ThePagesHelpNamesThePagesKeys) {
  std::vector<std::string> complaints;
  const KeyBindings b = BindingsOf("", complaints);
  auto text = [](const std::vector<HelpLine>& lines) {
    std::string all;
    for (const HelpLine& line : lines) all += line.where + "|" + line.keys + "|" + line.what + "\n";
    return all;
  };
  for (int players : {1, 2}) {
    const std::string page = text(HelpLines(b, players, true, true, true));
    const std::string window = text(HelpLines(b, players, true, true));
    EXPECT_EQ(page.find("window"), std::string::npos) << page;
    EXPECT_NE(page.find("|F4 or Menu|the page's menu"), std::string::npos) << page;
    EXPECT_NE(page.find("|Alt+Enter|full screen and back"), std::string::npos) << page;
    EXPECT_EQ(page.find("shoulder"), std::string::npos) << page;
    EXPECT_NE(window.find("|F4|the window's menu"), std::string::npos) << window;
    EXPECT_NE(window.find("|Alt+Enter|window or full screen"), std::string::npos) << window;
    EXPECT_NE(window.find("|left shoulder|the window's menu"), std::string::npos) << window;
  }
  // Every line of the page's help keeps inside its box, as the window's does.
  std::vector<std::uint8_t> page(static_cast<std::size_t>(ScreenWidth) * 480, 6), out;
  ComposeOverlay(page.data(), 480, Overlay::Help, HelpLines(b, 2, true, true, true), out);
  for (int y = 0; y < 480; ++y)
    for (int x = ScreenWidth - 8; x < ScreenWidth; ++x)
      ASSERT_EQ(out[static_cast<std::size_t>(y * ScreenWidth + x)], 6) << x << "," << y;
}
