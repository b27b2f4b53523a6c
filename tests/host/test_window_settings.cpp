// The window's settings file (reading, bad values, unknown keys, the rewrite that keeps every line
// it does not set, the sound's mute remembered), and the gamepad's keys.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/sdl/gamepad.h"
#include "host/sdl/settings_file.h"
#include "support/test_support.h"

namespace fs = std::filesystem;

// One text mixes the accepted spellings: a comment line of its own, a comment after a value, no
// spaces round the equals sign, and leading spaces. None of them may cause a complaint.
TEST(SettingsFile, ReadsEveryKeyAndComments) {
  std::vector<std::string> complaints;
  const WindowSettings s = ParseSettings(
      "# my window\n"
      "scale = 3   # three times\n"
      "fullscreen=1\n"
      "  aspect = off\n"
      "sharp = 1\n"
      "volume = 40\n"
      "mute_unfocused = 1\n"
      "pause_unfocused = 1\n"
      "window_size = 1000x700\n",
      "rimblaze.conf", complaints);
  EXPECT_TRUE(complaints.empty());
  EXPECT_EQ(s.scale, 3);
  // A number for scale leaves fill false; the word fill, parsed at the end of this test, is what
  // sets it.
  EXPECT_FALSE(s.fill);
  EXPECT_TRUE(s.fullscreen);
  EXPECT_FALSE(s.aspect);
  EXPECT_TRUE(s.sharp);
  // The default of sharp is false, so the true value just checked can only have come from the
  // text.
  EXPECT_FALSE(WindowSettings{}.sharp);
  EXPECT_EQ(s.volume, 40);
  EXPECT_TRUE(s.muteUnfocused);
  EXPECT_TRUE(s.pauseUnfocused);
  EXPECT_EQ(s.windowW, 1000);
  EXPECT_EQ(s.windowH, 700);
  EXPECT_TRUE(ParseSettings("scale = fill\n", "f", complaints).fill);
}

// Each case is a text with one fault, parsed with a fresh complaint list. The complaint must match
// word for word, and the settings compared must come out as a default WindowSettings has them.
TEST(SettingsFile, ABadValueIsOneLineNamingFileLineAndKeyAndKeepsTheDefault) {
  struct Case {
    const char* text;
    const char* complaint;
  };
  const Case cases[] = {
      {"\n\nscale = 0\n", "c.conf:3: scale: \"0\" is not a number 1 to 16 or fill; the default is used"},
      {"scale = big\n", "c.conf:1: scale: \"big\" is not a number 1 to 16 or fill; the default is used"},
      {"volume = 101\n", "c.conf:1: volume: \"101\" is not a number 0 to 100; the default is used"},
      {"volume = -3\n", "c.conf:1: volume: \"-3\" is not a number 0 to 100; the default is used"},
      {"fullscreen = yes\n", "c.conf:1: fullscreen: \"yes\" is not 0 or 1; the default is used"},
      {"aspect = 1\n", "c.conf:1: aspect: \"1\" is not on or off; the default is used"},
      {"sharp = on\n", "c.conf:1: sharp: \"on\" is not 0 or 1; the default is used"},
      {"window_size = 800\n", "c.conf:1: window_size: \"800\" is not WIDTHxHEIGHT; the default is used"},
      {"mute_unfocused =\n", "c.conf:1: mute_unfocused: \"\" is not 0 or 1; the default is used"},
      {"just words\n", "c.conf:1: expected \"key = value\", found \"just words\""},
  };
  for (const Case& c : cases) {
    std::vector<std::string> complaints;
    const WindowSettings s = ParseSettings(c.text, "c.conf", complaints);
    // This must be an ASSERT, because the next check reads complaints[0], which does not exist in
    // an empty list.
    ASSERT_EQ(complaints.size(), 1u) << c.text;
    EXPECT_EQ(complaints[0], c.complaint);
    const WindowSettings defaults;
    EXPECT_EQ(s.scale, defaults.scale) << c.text;
    EXPECT_EQ(s.volume, defaults.volume) << c.text;
    EXPECT_EQ(s.fullscreen, defaults.fullscreen) << c.text;
    EXPECT_EQ(s.aspect, defaults.aspect) << c.text;
    // A width of 0 means no size was taken from the file; a window_size without its second number
    // must not leave 800 here.
    EXPECT_EQ(s.windowW, 0) << c.text;
  }
}

TEST(SettingsFile, AnUnknownKeyIsReportedOnceAndKeptByTheRewrite) {
  const std::string text =
      "# kept as it is\n"
      "shader = crt   # a later version's key\n"
      "scale = 2\n"
      "shader = crt\n"
      "fullscreen = 0  # off for now\n";
  std::vector<std::string> complaints;
  const WindowSettings s = ParseSettings(text, "r.conf", complaints);
  ASSERT_EQ(complaints.size(), 1u);
  EXPECT_EQ(complaints[0], "r.conf:2: unknown key \"shader\" (kept, not used)");
  EXPECT_EQ(s.scale, 2);
  // The rewrite changes a value in place and keeps the rest of its line: fullscreen goes from 0 to
  // 1 with the two spaces and the comment after it intact. A key the text lacks, here window_size,
  // is added as a new last line. Both shader lines stay.
  EXPECT_EQ(RewriteSettings(text, {{"fullscreen", "1"}, {"window_size", "900x700"}}),
            "# kept as it is\n"
            "shader = crt   # a later version's key\n"
            "scale = 2\n"
            "shader = crt\n"
            "fullscreen = 1  # off for now\n"
            "window_size = 900x700\n");
}

TEST(SettingsFile, SavedBesideTheOldOneWithItsFolderMade) {
  const fs::path dir = fs::path(ArtifactPath("settings")) / "config";
  // Clears what an earlier run left, so that the first read finds no file and the first save has
  // to make both config and rimblaze.
  fs::remove_all(dir.parent_path());
  const std::string path = (dir / "rimblaze" / "rimblaze.conf").string();
  std::vector<std::string> complaints;
  EXPECT_EQ(ReadSettingsFile(path, complaints).scale, 0);  // no file yet: the defaults, no complaint
  EXPECT_TRUE(complaints.empty());
  ASSERT_TRUE(SaveSettingsFile(path, {{"fullscreen", "1"}}));
  // The second save names only window_size. That fullscreen still reads as true afterwards shows
  // that a save starts from the file's present lines and does not replace them with its own keys
  // alone.
  ASSERT_TRUE(SaveSettingsFile(path, {{"window_size", "800x600"}}));
  const WindowSettings s = ReadSettingsFile(path, complaints);
  EXPECT_TRUE(complaints.empty());
  EXPECT_TRUE(s.fullscreen);
  EXPECT_EQ(s.windowW, 800);
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir / "rimblaze")) ++files;
  EXPECT_EQ(files, 1) << "no temporary file left beside it";
  // A folder in the way of the file: nothing is written, and the caller hears of it.
  EXPECT_FALSE(SaveSettingsFile((dir / "rimblaze").string(), {{"fullscreen", "0"}}));
}

TEST(SettingsFile, PathFollowsXdgConfigHomeThenHome) {
  const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
  // The value is copied before setenv runs, since setenv may invalidate the text getenv pointed
  // to. Later the old pointer is only compared with null, never read.
  const std::string keep = oldConfig != nullptr ? oldConfig : "";
  const char* oldHome = std::getenv("HOME");
  const std::string keepHome = oldHome != nullptr ? oldHome : "";
  setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
  EXPECT_EQ(SettingsPath(), "/tmp/cfg/rimblaze/rimblaze.conf");
  setenv("XDG_CONFIG_HOME", "", 1);  // empty counts as unset
  setenv("HOME", "/home/al", 1);
  EXPECT_EQ(SettingsPath(), "/home/al/.config/rimblaze/rimblaze.conf");
  // Tells a variable that was unset from one that was set but empty, which the copied string alone
  // cannot do. Both variables are put back because later tests in the same process share the
  // environment.
  if (oldConfig != nullptr) {
    setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
  } else {
    unsetenv("XDG_CONFIG_HOME");
  }
  if (oldHome != nullptr) {
    setenv("HOME", keepHome.c_str(), 1);
  } else {
    unsetenv("HOME");
  }
}

TEST(SettingsFile, TheMuteKeyIsRemembered) {
  std::vector<std::string> complaints;
  EXPECT_TRUE(ParseSettings("mute = 1\n", "k.conf", complaints).mute);
  EXPECT_FALSE(ParseSettings("mute = 0\n", "k.conf", complaints).mute);
  EXPECT_TRUE(complaints.empty());
  // Only the complaint matters here, so the settings returned are dropped. The list was checked to
  // be empty just above, so the single entry must come from this call.
  ParseSettings("mute = yes\n", "k.conf", complaints);
  ASSERT_EQ(complaints.size(), 1u);
  EXPECT_EQ(complaints[0], "k.conf:1: mute: \"yes\" is not 0 or 1; the default is used");
}

TEST(GamepadKeys, ButtonsAndStickStandForTheKeysEachScreenNeeds) {
  EXPECT_EQ(PadKeyOfButton(SDL_CONTROLLER_BUTTON_A), PadKey::Enter);
  EXPECT_EQ(PadKeyOfButton(SDL_CONTROLLER_BUTTON_START), PadKey::Enter);
  EXPECT_EQ(PadKeyOfButton(SDL_CONTROLLER_BUTTON_X), PadKey::Ctrl);
  EXPECT_EQ(PadKeyOfButton(SDL_CONTROLLER_BUTTON_Y), PadKey::Space);
  EXPECT_EQ(PadKeyOfButton(SDL_CONTROLLER_BUTTON_B), PadKey::No);
  EXPECT_EQ(PadKeyOfButton(SDL_CONTROLLER_BUTTON_BACK), PadKey::Esc);
  EXPECT_EQ(PadKeyOfButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT), PadKey::Left);
  EXPECT_EQ(PadKeyOfButton(SDL_CONTROLLER_BUTTON_GUIDE), PadKey::None);
  // A pad of the second player of a game of two is his keys; Start is still Enter.
  const struct {
    int button;
    PadKey key;
  } second[] = {{SDL_CONTROLLER_BUTTON_DPAD_UP, PadKey::SecondUp},
                {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadKey::SecondDown},
                {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadKey::SecondLeft},
                {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadKey::SecondRight},
                {SDL_CONTROLLER_BUTTON_A, PadKey::SecondShoot},
                {SDL_CONTROLLER_BUTTON_X, PadKey::SecondShoot},
                {SDL_CONTROLLER_BUTTON_START, PadKey::Enter},
                {SDL_CONTROLLER_BUTTON_Y, PadKey::Space},
                {SDL_CONTROLLER_BUTTON_B, PadKey::No},
                {SDL_CONTROLLER_BUTTON_BACK, PadKey::Esc},
                {SDL_CONTROLLER_BUTTON_GUIDE, PadKey::None}};
  // The second argument picks the second player's keys. It changes the meaning of A, which is
  // Enter on a first pad and SecondShoot here, and X moves from Ctrl to SecondShoot as well.
  for (const auto& s : second) EXPECT_EQ(PadKeyOfButton(s.button, true), s.key) << s.button;

  // The arrows are a bit mask: 1 up, 2 down, 4 left, 8 right. A diagonal is the sum of two, so
  // left and up give 4 + 1 = 5, and right and down give 8 + 2 = 10.
  struct Stick {
    int x, y;
    unsigned arrows;
  };
  // DeadZone itself still counts as rest and DeadZone + 1 is the first value that moves. Negative
  // y is up, as SDL reports a stick.
  const Stick sticks[] = {
      {0, 0, 0u},           {Gamepads::DeadZone, 0, 0u},           // a resting thumb moves nothing
      {-32768, 0, 4u},      {32767, 0, 8u},                        // left, right
      {0, -20000, 1u},      {0, 20000, 2u},                        // up, down
      {-20000, -20000, 5u}, {Gamepads::DeadZone + 1, 30000, 10u},  // diagonals
  };
  for (const Stick& s : sticks) EXPECT_EQ(StickArrows(s.x, s.y), s.arrows) << s.x << "," << s.y;

  // The arrows are the grey ones, as a keyboard's; N and Space type their characters.
  struct Key {
    PadKey key;
    std::uint8_t code;
    bool extended;
    std::uint8_t ch;
  };
  // Ctrl and RightCtrl share code 0x1D and differ only in the extended flag. The second player's
  // directions are the places of W, S, A and D, and his shot is the left Shift; they carry no
  // character, so ch is 0.
  const Key keys[] = {{PadKey::Up, 0x48, true, 0},           {PadKey::Right, 0x4D, true, 0},
                      {PadKey::Enter, 0x1C, false, 0},       {PadKey::Ctrl, 0x1D, false, 0},
                      {PadKey::Space, 0x39, false, ' '},     {PadKey::No, 0x31, false, 'n'},
                      {PadKey::Esc, 0x01, false, 0},         {PadKey::SecondUp, 0x11, false, 0},
                      {PadKey::SecondDown, 0x1F, false, 0},  {PadKey::SecondLeft, 0x1E, false, 0},
                      {PadKey::SecondRight, 0x20, false, 0}, {PadKey::SecondShoot, 0x2A, false, 0},
                      {PadKey::RightCtrl, 0x1D, true, 0}};
  for (const Key& k : keys) {
    // Declared anew for each key, so that a value left by the key before cannot satisfy the
    // checks.
    std::uint8_t code = 0, ch = 0;
    bool extended = false;
    Set1OfPadKey(k.key, code, extended, ch);
    EXPECT_EQ(code, k.code);
    EXPECT_EQ(extended, k.extended);
    EXPECT_EQ(ch, k.ch);
  }
}
