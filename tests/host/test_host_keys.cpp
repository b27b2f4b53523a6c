// The window's physical keys as PC set 1 codes: every character key on the code ScanCodeOf gives
// for it, the grey keys behind E0 on the codes of their keypad twins, and the keys the game reads.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <utility>

#include "host/sdl/host_sdl_keys.h"
#include "input/keyboard.h"
#include "machine/pc_keys.h"

// Goes through SDL's own key names: the character is upper-cased into a one-letter name, SDL turns
// that into a scancode, and Set1KeyOf must give what ScanCodeOf gives for the character as
// written. For 'a' the name is "A", but ScanCodeOf still gets 'a'.
TEST(WindowKeys, CharacterKeysGiveTheCodeScanCodeOfGives) {
  const std::string keys = "abcdefghijklmnopqrstuvwxyz0123456789-=[];'`\\,./";
  for (char c : keys) {
    const std::string name(1, static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    const SDL_Scancode sc = SDL_GetScancodeFromName(name.c_str());
    // A name SDL doesn't know stops the test here, so the comparisons below never run on an
    // unknown scancode.
    ASSERT_NE(sc, SDL_SCANCODE_UNKNOWN) << name;
    const Set1Key key = Set1KeyOf(sc);
    EXPECT_EQ(key.code, ScanCodeOf(c)) << name;
    EXPECT_FALSE(key.extended) << name;
  }
  // Space stands apart because SDL names that key "Space", so a one-character name would not find
  // it.
  EXPECT_EQ(Set1KeyOf(SDL_SCANCODE_SPACE).code, ScanCodeOf(' '));
}

TEST(WindowKeys, NamedKeysAndTheGreyKeys) {
  struct Case {
    SDL_Scancode sc;
    std::uint8_t code;
    bool extended;
  };
  // Where two keys share a code, only the extended flag tells them apart: the grey Up and keypad 8
  // both give ScanUp, the first with true, the second with false. Keypad * is expected on
  // ScanPrintScreen without the flag.
  const Case cases[] = {
      {SDL_SCANCODE_ESCAPE, ScanEsc, false},
      {SDL_SCANCODE_RETURN, ScanEnter, false},
      {SDL_SCANCODE_KP_ENTER, ScanEnter, true},
      {SDL_SCANCODE_LCTRL, ScanCtrl, false},
      {SDL_SCANCODE_RCTRL, ScanCtrl, true},
      {SDL_SCANCODE_BACKSPACE, ScanBackspace, false},
      {SDL_SCANCODE_TAB, ScanTab, false},
      {SDL_SCANCODE_LSHIFT, ScanLeftShift, false},
      {SDL_SCANCODE_RSHIFT, ScanRightShift, false},
      {SDL_SCANCODE_LALT, ScanAlt, false},
      {SDL_SCANCODE_RALT, ScanAlt, true},
      {SDL_SCANCODE_CAPSLOCK, ScanCapsLock, false},
      {SDL_SCANCODE_F1, ScanF1, false},
      {SDL_SCANCODE_F10, ScanF10, false},
      {SDL_SCANCODE_F11, ScanF11, false},
      {SDL_SCANCODE_F12, ScanF12, false},
      {SDL_SCANCODE_UP, ScanUp, true},
      {SDL_SCANCODE_DOWN, ScanDown, true},
      {SDL_SCANCODE_LEFT, ScanLeft, true},
      {SDL_SCANCODE_RIGHT, ScanRight, true},
      {SDL_SCANCODE_HOME, ScanHome, true},
      {SDL_SCANCODE_END, ScanEnd, true},
      {SDL_SCANCODE_PAGEUP, ScanPageUp, true},
      {SDL_SCANCODE_PAGEDOWN, ScanPageDown, true},
      {SDL_SCANCODE_INSERT, ScanInsert, true},
      {SDL_SCANCODE_DELETE, ScanDelete, true},
      {SDL_SCANCODE_KP_8, ScanUp, false},
      {SDL_SCANCODE_KP_2, ScanDown, false},
      {SDL_SCANCODE_KP_4, ScanLeft, false},
      {SDL_SCANCODE_KP_6, ScanRight, false},
      {SDL_SCANCODE_KP_5, ScanPadCentre, false},
      {SDL_SCANCODE_KP_MINUS, ScanPadMinus, false},
      {SDL_SCANCODE_KP_PLUS, ScanPadPlus, false},
      {SDL_SCANCODE_NUMLOCKCLEAR, ScanNumLock, false},
      {SDL_SCANCODE_SCROLLLOCK, ScanScrollLock, false},
      {SDL_SCANCODE_KP_MULTIPLY, ScanPrintScreen, false},
  };
  for (const Case& c : cases) {
    const Set1Key key = Set1KeyOf(c.sc);
    EXPECT_EQ(key.code, c.code) << SDL_GetScancodeName(c.sc);
    EXPECT_EQ(key.extended, c.extended) << SDL_GetScancodeName(c.sc);
  }
  // Code 0 is the answer for a key that is not passed on.
  EXPECT_EQ(Set1KeyOf(SDL_SCANCODE_PAUSE).code, 0) << "Ctrl-Break reaches nothing";
  EXPECT_EQ(Set1KeyOf(SDL_SCANCODE_UNKNOWN).code, 0);
}

// The window's keys are the keys of the one table: every scancode it passes on is a key there, and
// every key there is reached by some scancode.
TEST(WindowKeys, AreTheKeysOfTheTable) {
  // Kept as pairs, because a code alone would let Enter stand in for the keypad's Enter. Several
  // scancodes on one key collapse into one entry, so the count below is 0 or 1.
  std::set<std::pair<int, bool>> reached;
  for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
    const Set1Key key = Set1KeyOf(static_cast<SDL_Scancode>(sc));
    // Keys that are not passed on have no table entry to find, so they are left out before the
    // lookup.
    if (key.code == 0) continue;
    EXPECT_NE(FindPcKey(key.code, key.extended), nullptr) << SDL_GetScancodeName(static_cast<SDL_Scancode>(sc));
    reached.insert({key.code, key.extended});
  }
  // The other direction: a key added to the table without a scancode leading to it fails here.
  for (const PcKey& key : PcKeys())
    EXPECT_EQ(reached.count({key.code, key.extended}), 1u) << "no window key for " << key.domCode;
}
