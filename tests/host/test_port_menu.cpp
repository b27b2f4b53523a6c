// The window's menu: its rows moved through and changed, what each change saves and says, a key bound
// by pressing it (and a binding refused, which changes nothing), the defaults again, Quit asked first;
// and its pages drawn over a copy of the picture, kept as PNGs to look at.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/overlay.h"
#include "host/png_capture.h"
#include "host/port_menu.h"
#include "machine/graph.h"
#include "script/script_reader.h"
#include "support/test_support.h"

namespace {
PortSettings Defaults() {
  PortSettings s;
  s.volume = 60;
  s.scale = 2;
  s.largestScale = 3;
  return s;
}

std::string Saved(const PortMenu& menu, MenuChange change, const std::string& key) {
  for (const auto& [k, v] : menu.SavedValues(change))
    if (k == key) return v;
  return "?";
}

void Keep(const PortMenu& menu, const std::string& name) {
  std::vector<std::uint8_t> page(static_cast<std::size_t>(ScreenWidth) * 480, 2), out;
  ComposeOverlay(page.data(), 480, Overlay::None, {}, out);
  menu.Compose(out, 480);
  std::size_t changed = 0;
  for (std::uint8_t px : out) changed += px != 2 ? 1 : 0;
  EXPECT_GT(changed, 20000u) << name;
  EXPECT_EQ(out[0], 2) << name;  // the corner is the picture's
  std::vector<std::uint32_t> argb(out.size());
  for (std::size_t i = 0; i < out.size(); ++i) argb[i] = 0xFF000000u | PaletteRgb(out[i]);
  // A folder of this test's own: the suite's tests run side by side, each making its folder afresh.
  static const std::string dir =
      FreshArtifactFolder("port_menu", ::testing::UnitTest::GetInstance()->current_test_info()->name());
  EXPECT_TRUE(WriteArgbPng(dir + "/" + name + ".png", ScreenWidth, 480, argb.data()));
}
}  // namespace

TEST(PortMenu, EachRowChangesItsSettingSavesItAndSaysIt) {
  PortMenu menu;
  menu.Open(Defaults(), KeyBindings{}, 1);
  ASSERT_TRUE(menu.IsOpen());
  Keep(menu, "main");
  struct Step {
    MenuKey key;
    MenuChange change;
    const char* saved;  // the settings file's key, and its value
    const char* value;
    const char* notice;
  };
  const Step steps[] = {
      {MenuKey::Enter, MenuChange::Sound, "mute", "1", "Sound off"},
      {MenuKey::Right, MenuChange::Sound, "mute", "0", "Sound on"},
      {MenuKey::Down, MenuChange::None, "", "", ""},
      {MenuKey::Left, MenuChange::Volume, "volume", "50", "Volume 50"},
      {MenuKey::Right, MenuChange::Volume, "volume", "60", "Volume 60"},
      {MenuKey::Down, MenuChange::None, "", "", ""},
      {MenuKey::Right, MenuChange::Scale, "scale", "3", "Scale 3"},
      {MenuKey::Right, MenuChange::None, "", "", ""},  // the largest that fits
      {MenuKey::Down, MenuChange::None, "", "", ""},
      {MenuKey::Enter, MenuChange::Fullscreen, "fullscreen", "1", "Fullscreen"},
      {MenuKey::Down, MenuChange::None, "", "", ""},
      {MenuKey::Enter, MenuChange::Sharp, "sharp", "1", "Sharp pixels"},
      {MenuKey::Down, MenuChange::None, "", "", ""},
      {MenuKey::Enter, MenuChange::Aspect, "aspect", "off", "640x350 square pixels"},
  };
  for (const Step& s : steps) {
    const MenuChange got = menu.Press(s.key);
    EXPECT_EQ(got, s.change) << s.notice;
    if (s.change == MenuChange::None) continue;
    EXPECT_EQ(Saved(menu, got, s.saved), s.value) << s.notice;
    EXPECT_EQ(menu.Notice(got), s.notice);
  }
  EXPECT_EQ(menu.Settings().volume, 60);
  EXPECT_TRUE(menu.Settings().fullscreen);
  Keep(menu, "main_changed");
  EXPECT_EQ(menu.Press(MenuKey::Esc), MenuChange::Closed);
  EXPECT_FALSE(menu.IsOpen());
  EXPECT_EQ(menu.Press(MenuKey::Enter), MenuChange::None);  // closed: keys are not its
}

TEST(PortMenu, AKeyIsBoundByPressingItAndARefusedOneChangesNothing) {
  PortMenu menu;
  KeyBindings none;
  none.SetTwoPlayers(true);
  menu.Open(Defaults(), none, 2);
  for (int i = 0; i < 6; ++i) menu.Press(MenuKey::Down);  // "Keys ..."
  EXPECT_EQ(menu.Press(MenuKey::Enter), MenuChange::None);
  Keep(menu, "keys");
  for (int i = 0; i < 4; ++i) menu.Press(MenuKey::Down);  // the first player's shoot
  menu.Press(MenuKey::Enter);                             // waits for the key
  Keep(menu, "keys_waiting");
  std::uint8_t code = 0;
  bool extended = false;
  ASSERT_TRUE(ScriptKeyByName("J", code, extended));
  const MenuChange bound = menu.Press(MenuKey::Other, code, extended);
  ASSERT_EQ(bound, MenuChange::Keys);
  EXPECT_TRUE(menu.Bindings().Map(code, extended).rebound);
  EXPECT_EQ(menu.Notice(bound), "shoot (Ctrl): RightCtrl, J");
  EXPECT_EQ(Saved(menu, bound, "key_shoot"), "J");
  EXPECT_EQ(Saved(menu, bound, "key_up"), "Up");  // the others as they are: their own key
  EXPECT_EQ(Saved(menu, bound, "key2_up"), "W");  // the second player's too
  Keep(menu, "keys_bound");
  // The same key for another game key moves it there.
  menu.Press(MenuKey::Up);  // right
  menu.Press(MenuKey::Enter);
  ASSERT_EQ(menu.Press(MenuKey::Other, code, extended), MenuChange::Keys);
  EXPECT_EQ(Saved(menu, MenuChange::Keys, "key_shoot"), "Ctrl");
  EXPECT_EQ(Saved(menu, MenuChange::Keys, "key_right"), "J");
  // Refused: Enter for leaving, and F1; nothing changes and the line says why.
  for (int i = 0; i < 2; ++i) menu.Press(MenuKey::Down);  // Esc
  menu.Press(MenuKey::Enter);
  ASSERT_TRUE(ScriptKeyByName("Enter", code, extended));
  EXPECT_EQ(menu.Press(MenuKey::Enter, code, extended), MenuChange::None);
  EXPECT_FALSE(menu.Bindings().Map(code, extended).rebound);
  Keep(menu, "keys_refused");
  menu.Press(MenuKey::Enter);
  EXPECT_EQ(menu.Press(MenuKey::Esc, 0x01, false), MenuChange::None);  // Esc while waiting: keeps it
  // Back to the main page, then the defaults.
  EXPECT_EQ(menu.Press(MenuKey::Esc), MenuChange::None);
  ASSERT_TRUE(menu.IsOpen());
  menu.Press(MenuKey::Down);  // "Default keys"
  const MenuChange reset = menu.Press(MenuKey::Enter);
  ASSERT_EQ(reset, MenuChange::Keys);
  ASSERT_TRUE(ScriptKeyByName("J", code, extended));
  EXPECT_FALSE(menu.Bindings().Map(code, extended).rebound);
  EXPECT_EQ(Saved(menu, reset, "key_right"), "Right");
}

TEST(PortMenu, QuitAsksFirst) {
  PortMenu menu;
  menu.Open(Defaults(), KeyBindings{}, 1);
  for (int i = 0; i < 8; ++i) menu.Press(MenuKey::Down);  // "Quit RimBlaze"
  EXPECT_EQ(menu.Press(MenuKey::Enter), MenuChange::None);
  Keep(menu, "quit_asked");
  EXPECT_EQ(menu.Press(MenuKey::No), MenuChange::None);
  EXPECT_TRUE(menu.IsOpen());
  EXPECT_EQ(menu.Press(MenuKey::Enter), MenuChange::None);  // asked again
  EXPECT_EQ(menu.Press(MenuKey::Yes), MenuChange::Quit);
  EXPECT_FALSE(menu.IsOpen());
  EXPECT_TRUE(menu.SavedValues(MenuChange::Quit).empty());
}
