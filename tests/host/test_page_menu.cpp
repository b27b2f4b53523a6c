// The page's menu: the rows the browser has (no window scale, no fullscreen), what each change keeps in
// the page's storage, and the kept lines read back at the next visit (bad values and refused bindings
// left at their defaults with a line each); the page's keys as the menu's; its pages kept as PNGs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/overlay.h"
#include "host/png_capture.h"
#include "host/port_menu.h"
#include "host/web/dom_keys.h"
#include "host/web/page_settings.h"
#include "machine/graph.h"
#include "script/script_reader.h"
#include "support/test_support.h"

namespace {
// The kept lines of every change the menu made: what the page's storage then holds.
std::string Kept(const PortMenu& menu, MenuChange change, std::string lines = "") {
  for (const auto& [name, value] : menu.SavedValues(change)) lines += name + "=" + value + "\n";
  return lines;
}

void Keep(const PortMenu& menu, const std::string& name) {
  std::vector<std::uint8_t> page(static_cast<std::size_t>(ScreenWidth) * 480, 2), out;
  ComposeOverlay(page.data(), 480, Overlay::None, {}, out);
  menu.Compose(out, 480);
  std::vector<std::uint32_t> argb(out.size());
  for (std::size_t i = 0; i < out.size(); ++i) argb[i] = 0xFF000000u | PaletteRgb(out[i]);
  // A folder of each test's own, made afresh at its first picture.
  static std::string test, dir;
  const std::string now = ::testing::UnitTest::GetInstance()->current_test_info()->name();
  if (now != test) dir = FreshArtifactFolder("page_menu", test = now);
  EXPECT_TRUE(WriteArgbPng(dir + "/" + name + ".png", ScreenWidth, 480, argb.data()));
}
}  // namespace

TEST(PageMenu, ThePageHasNoScaleNorFullscreenAndEachRowKeepsItsSetting) {
  PortMenu menu;
  menu.Open(PortSettings{}, KeyBindings{}, 1, true);
  Keep(menu, "main");
  struct Step {
    MenuKey key;
    MenuChange change;
    const char* notice;
  };
  // Down once from Volume is Pixels in the page (the window's Scale and Fullscreen are not there).
  const Step steps[] = {
      {MenuKey::Enter, MenuChange::Sound, "Sound off"},
      {MenuKey::Down, MenuChange::None, ""},
      {MenuKey::Left, MenuChange::Volume, "Volume 90"},
      {MenuKey::Left, MenuChange::Volume, "Volume 80"},
      {MenuKey::Down, MenuChange::None, ""},
      {MenuKey::Enter, MenuChange::Sharp, "Sharp pixels"},
      {MenuKey::Down, MenuChange::None, ""},
      {MenuKey::Right, MenuChange::Aspect, "640x350 square pixels"},
      {MenuKey::Down, MenuChange::None, ""},
      {MenuKey::Left, MenuChange::None, ""},  // Keys ... opens on Enter only
  };
  std::string kept;
  for (const Step& s : steps) {
    const MenuChange got = menu.Press(s.key);
    ASSERT_EQ(got, s.change) << s.notice;
    EXPECT_EQ(menu.Notice(got), s.notice);
    kept = Kept(menu, got, kept);
  }
  EXPECT_EQ(kept, "mute=1\nvolume=90\nvolume=80\nsharp=1\naspect=off\n");
  // Quit is two rows below Keys ... (Default keys, then Quit), and asks first.
  for (int i = 0; i < 2; ++i) menu.Press(MenuKey::Down);
  EXPECT_EQ(menu.Press(MenuKey::Enter), MenuChange::None);
  EXPECT_EQ(menu.Press(MenuKey::Yes), MenuChange::Quit);

  // The next visit reads the kept lines back: the last of each name counts.
  std::vector<std::string> complaints;
  const PageSettings read = ReadPageSettings(kept, false, complaints);
  EXPECT_TRUE(complaints.empty());
  EXPECT_FALSE(read.port.sound);
  EXPECT_EQ(read.port.volume, 80);
  EXPECT_TRUE(read.port.sharp);
  EXPECT_FALSE(read.port.aspect);
}

TEST(PageMenu, AKeyBoundInTheMenuIsKeptAndPlaysAtTheNextVisit) {
  PortMenu menu;
  menu.Open(PortSettings{}, KeyBindings{}, 1, true);
  for (int i = 0; i < 4; ++i) menu.Press(MenuKey::Down);  // "Keys ..."
  ASSERT_EQ(menu.Press(MenuKey::Enter), MenuChange::None);
  for (int i = 0; i < 4; ++i) menu.Press(MenuKey::Down);  // shoot
  menu.Press(MenuKey::Enter);
  const DomKey j = Set1KeyOfDomCode("KeyJ");
  ASSERT_EQ(menu.Press(MenuKeyOfDomCode("KeyJ"), j.code, j.extended), MenuChange::Keys);
  Keep(menu, "keys_bound");
  menu.Press(MenuKey::Esc);
  EXPECT_TRUE(menu.IsOpen());
  EXPECT_EQ(menu.Press(MenuKey::Esc), MenuChange::Closed);

  std::vector<std::string> complaints;
  const PageSettings read = ReadPageSettings(Kept(menu, MenuChange::Keys), false, complaints);
  EXPECT_TRUE(complaints.empty()) << complaints.front();
  const BoundKey bound = read.keys.Map(j.code, j.extended);
  EXPECT_TRUE(bound.rebound);
  std::uint8_t ctrl = 0;
  bool extended = false;
  ASSERT_TRUE(ScriptKeyByName("Ctrl", ctrl, extended));
  EXPECT_EQ(bound.code, ctrl);  // J shoots as Ctrl does
  EXPECT_FALSE(read.keys.Map(Set1KeyOfDomCode("KeyK").code, false).rebound);
}

TEST(PageMenu, BadKeptLinesKeepTheDefaultsAndSaySo) {
  const char* bad[] = {"volume=101", "volume=",       "volume=-5",        "mute=yes",
                       "sharp=2",    "aspect=square", "key_shoot=Escape", "key_esc=Enter"};
  for (const char* line : bad) {
    std::vector<std::string> complaints;
    const PageSettings read = ReadPageSettings(std::string("volume=40\n") + line + "\n", false, complaints);
    EXPECT_EQ(complaints.size(), 1u) << line;
    EXPECT_EQ(read.port.volume, 40) << line;
    EXPECT_TRUE(read.port.sound) << line;
    EXPECT_FALSE(read.port.sharp) << line;
    EXPECT_TRUE(read.port.aspect) << line;
    EXPECT_FALSE(read.keys.Map(Set1KeyOfDomCode("Enter").code, false).rebound) << line;
  }
  std::vector<std::string> none;
  ReadPageSettings("\nnot a line\nmute=0\nsomething=else\n", false, none);
  EXPECT_TRUE(none.empty());
}

TEST(PageMenu, ThePageKeysAreTheMenuKeys) {
  const std::pair<const char*, MenuKey> cases[] = {
      {"ArrowUp", MenuKey::Up},       {"ArrowDown", MenuKey::Down}, {"ArrowLeft", MenuKey::Left},
      {"ArrowRight", MenuKey::Right}, {"Enter", MenuKey::Enter},    {"NumpadEnter", MenuKey::Enter},
      {"Escape", MenuKey::Esc},       {"F4", MenuKey::Esc},         {"KeyY", MenuKey::Yes},
      {"KeyN", MenuKey::No},          {"KeyJ", MenuKey::Other},     {"ControlLeft", MenuKey::Other},
  };
  for (const auto& [code, key] : cases) EXPECT_EQ(MenuKeyOfDomCode(code), key) << code;
}
