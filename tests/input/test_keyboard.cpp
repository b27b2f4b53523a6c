// The key tables, the keyboard line and the console's translator, driven through scripted keys.
#include <gtest/gtest.h>

#include <vector>

#include "host/headless/host_headless.h"
#include "input/keyboard.h"
#include "machine/clock.h"
#include "machine/console.h"
#include "machine/keyboard_line.h"
#include "machine/pc_keys.h"
#include "machine/runtime.h"
#include "support/test_support.h"

namespace {
std::vector<std::uint8_t> seenBytes;
void RecordByte(std::uint8_t byte) { seenBytes.push_back(byte); }

// Keys need no display: a headless host with the script, the clock at 0, the hooks out.
void StartKeys(const std::string& script) {
  ResetGameClock();
  SetHost(MakeHeadlessHost(ScriptedHeadless(script, "keys")));
  ClearTypeAhead();
  ConsoleSetNumLock(false);
}

void StopKeys() {
  if (KeyboardInstalled()) RemoveKeyboard();
  if (BreakInstalled()) RemoveBreak();
  SetKeyByteHandler(nullptr);
  SetHost(nullptr);
  ClearTypeAhead();
}

class KeyboardTest : public ::testing::Test {
 protected:
  void Start(const std::string& script) {
    StartKeys(script);
    seenBytes.clear();
  }
  void TearDown() override { StopKeys(); }
  // Every character waiting in the type-ahead buffer.
  static std::string Drain() {
    std::string out;
    while (ConsoleKeyPressed()) out += ReadKeyChar();
    return out;
  }
};
}  // namespace

TEST_F(KeyboardTest, PressAndReleaseLeaveTheHitLatched) {
  Start("10 press A\n30 release A\n");
  InstallKeyboard();
  Wait(5);
  EXPECT_EQ(KeyDown[0x1E], 0);
  EXPECT_EQ(KeyHit[0x1E], 0);
  Wait(10);
  EXPECT_EQ(KeyDown[0x1E], 1);
  EXPECT_EQ(KeyHit[0x1E], 1);
  Wait(20);
  EXPECT_EQ(KeyDown[0x1E], 0);
  EXPECT_EQ(KeyHit[0x1E], 1) << "releasing never clears the hit";
  ClearKeyHits();
  EXPECT_EQ(KeyHit[0x1E], 0);
  KeyHit[0x1E] = 1;
  KeyDown[0x1E] = 1;
  InstallKeyboard();
  EXPECT_EQ(KeyHit[0x1E], 0) << "installing clears both tables";
  EXPECT_EQ(KeyDown[0x1E], 0);
}

TEST_F(KeyboardTest, HeldKeyHitsAgainAtEachRepeatAfterClearKeyHits) {
  Start("0 press Left\n1000 release Left\n");
  InstallKeyboard();
  IdlePoll();  // t = 1
  ASSERT_EQ(KeyHit[ScanLeft], 1);
  ClearKeyHits();
  Wait(498);  // t = 499: the repeat delay has not run out
  EXPECT_EQ(KeyHit[ScanLeft], 0);
  IdlePoll();  // t = 500: first repeat
  EXPECT_EQ(KeyHit[ScanLeft], 1);
  ClearKeyHits();
  Wait(91);  // t = 591
  EXPECT_EQ(KeyHit[ScanLeft], 0);
  IdlePoll();  // t = 592: 92 ms later, the next repeat
  EXPECT_EQ(KeyHit[ScanLeft], 1);
  EXPECT_EQ(KeyDown[ScanLeft], 1);
  Wait(500);  // released at 1000: no more repeats
  ClearKeyHits();
  Wait(500);
  EXPECT_EQ(KeyHit[ScanLeft], 0);
  EXPECT_EQ(KeyDown[ScanLeft], 0);
}

TEST_F(KeyboardTest, OnlyTheKeyPressedLastRepeats) {
  Start("0 press Up\n100 press Ctrl\n200 release Ctrl\n");
  InstallKeyboard();
  Wait(300);
  ClearKeyHits();
  Wait(700);  // t = 1000: Up was pressed first, Ctrl took the repeat and was let go
  EXPECT_EQ(KeyHit[ScanUp], 0);
  EXPECT_EQ(KeyDown[ScanUp], 1);
}

TEST_F(KeyboardTest, GreyKeysSendThePrefixFirst) {
  Start("0 press Up\n5 release Up\n10 press A\n15 release A\n");
  SetKeyByteHandler(RecordByte);
  for (int ms = 0; ms < 20; ++ms) IdlePoll();
  EXPECT_EQ(seenBytes, (std::vector<std::uint8_t>{0xE0, 0x48, 0xE0, 0xC8, 0x1E, 0x9E}));
}

TEST_F(KeyboardTest, PrefixClearsEntry60AndTheGreyArrowSetsTheArrowEntry) {
  Start("0 press Down\n");
  InstallKeyboard();
  KeyDown[0x60] = 1;
  IdlePoll();
  EXPECT_EQ(KeyDown[0x60], 0);
  EXPECT_EQ(KeyHit[0x60], 0);
  EXPECT_EQ(KeyDown[ScanDown], 1);
  EXPECT_EQ(KeyHit[ScanDown], 1);
}

// The left and the right Ctrl share KeyHit's entry; KeyHitApart tells them apart, and a release or the
// prefix before it leaves no grey hit behind for the plain key that follows.
TEST_F(KeyboardTest, TheTableApartTellsTheGreyKeyFromThePlainOne) {
  Start("0 press RightCtrl\n5 release RightCtrl\n10 press Ctrl\n15 release Ctrl\n20 press LeftShift\n");
  InstallKeyboard();
  Wait(7);
  EXPECT_EQ(KeyHit[ScanCtrl], 1);
  EXPECT_EQ(KeyHitApart[GreyKey + ScanCtrl], 1);
  EXPECT_EQ(KeyHitApart[ScanCtrl], 0);
  ClearKeyHits();
  EXPECT_EQ(KeyHitApart[GreyKey + ScanCtrl], 0) << "cleared with KeyHit";
  Wait(15);
  EXPECT_EQ(KeyHit[ScanCtrl], 1);
  EXPECT_EQ(KeyHitApart[ScanCtrl], 1);
  EXPECT_EQ(KeyHitApart[GreyKey + ScanCtrl], 0);
  EXPECT_EQ(KeyHitApart[ScanLeftShift], 1);
  EXPECT_EQ(KeyHitApart[GreyKey + ScanLeftShift], 0);
  InstallKeyboard();
  EXPECT_EQ(KeyHitApart[ScanLeftShift], 0) << "cleared with the tables";
}

TEST_F(KeyboardTest, KeysPressedWhileHookedNeverReachTheConsole) {
  Start("0 tap A\n10 press Enter\n100 tap B\n");
  InstallKeyboard();
  Wait(60);
  ClearKeyHits();
  RemoveKeyboard();
  Wait(60);  // Enter is still held from before; B arrives with the hook out
  EXPECT_EQ(Drain(), "b");
  EXPECT_EQ(KeyDown[ScanEnter], 1) << "the tables keep their contents after the hook is removed";
}

TEST_F(KeyboardTest, ConsoleTranslatesKeysIntoCharacters) {
  struct Case {
    const char* key;
    std::string chars;
  };
  const Case cases[] = {
      {"Enter", "\r"},
      {"Backspace", "\b"},
      {"Esc", "\x1b"},
      {"Tab", "\t"},
      {"Up", std::string("\0H", 2)},
      {"Left", std::string("\0K", 2)},
      {"Right", std::string("\0M", 2)},
      {"Down", std::string("\0P", 2)},
      {"F1", std::string("\0;", 2)},
      {"F12", std::string("\0X", 2)},
      {"a", "a"},
      {"7", "7"},
      {"Space", " "},
      {"Ctrl", ""},
      {"LeftShift", ""},
      {"Alt", ""},
  };
  for (const Case& c : cases) {
    Start(std::string("0 tap ") + c.key + "\n");
    Wait(100);
    EXPECT_EQ(Drain(), c.chars) << c.key;
    StopKeys();
  }
}

TEST_F(KeyboardTest, ShiftAndTypeGiveUpperCaseAndSymbols) {
  Start("0 press LeftShift\n1 tap j\n50 release LeftShift\n60 tap j\n200 type Jo!\n");
  for (int ms = 0; ms < 1000; ++ms) IdlePoll();
  EXPECT_EQ(Drain(), "JjJo!");
}

TEST_F(KeyboardTest, ReadKeyCharIdlesOnTheGameClockUntilAKey) {
  Start("250 tap Y\n");
  EXPECT_EQ(ReadKeyChar(), 'y');
  EXPECT_EQ(GameClockMs(), 250u);
}

TEST_F(KeyboardTest, HooksAreRemovedAndReportedInstalled) {
  Start("");
  InstallKeyboard();
  InstallBreak();
  EXPECT_TRUE(KeyboardInstalled());
  EXPECT_TRUE(BreakInstalled());
  EXPECT_EQ(CurrentKeyByteHandler(), &KeyboardHandler);
  RemoveKeyboard();
  RemoveBreak();
  EXPECT_FALSE(KeyboardInstalled());
  EXPECT_FALSE(BreakInstalled());
  EXPECT_EQ(CurrentKeyByteHandler(), nullptr);
}

TEST(ScanCodeOf, MapsEveryCharacterAsTheUsLayout) {
  // The rows of the US keyboard, each key's plain and shifted symbol, from their first make code.
  struct Row {
    int first;
    const char* keys;  // pairs: plain, shifted
  };
  const Row rows[] = {
      {0x02, "1!2@3#4$5%6^7&8*9(0)-_=+"},  {0x10, "QqWwEeRrTtYyUuIiOoPp[{]}"},
      {0x1E, "AaSsDdFfGgHhJjKkLl;:'\"`~"}, {0x2B, "\\|"},
      {0x2C, "ZzXxCcVvBbNnMm,<.>/?"},      {0x39, "  "},
  };
  std::array<int, 256> expected{};
  for (const Row& row : rows) {
    for (int i = 0; row.keys[i] != '\0'; ++i) expected[static_cast<unsigned char>(row.keys[i])] = row.first + i / 2;
  }
  for (int c = 0; c < 256; ++c) {
    EXPECT_EQ(ScanCodeOf(static_cast<char>(c)), expected[static_cast<std::size_t>(c)]) << "character " << c;
  }
  EXPECT_EQ(ScanCodeOf('a'), 0x1E);
  EXPECT_EQ(ScanCodeOf('!'), 0x02);
  EXPECT_EQ(ScanCodeOf('\t'), 0);
}

TEST_F(KeyboardTest, ARunTimeStopTakesBothHooksOutBeforeItsReport) {
  Start("");
  RunExitProcs();  // whatever earlier tests registered
  InstallKeyboard();
  InstallBreak();
  testing::internal::CaptureStderr();
  try {
    RunError(ErrFileNotFound, "cannot open court.scn", "file not found");
  } catch (const ProgramHalt& halt) {
    EXPECT_EQ(halt.code, ErrFileNotFound);
  }
  testing::internal::GetCapturedStderr();
  EXPECT_FALSE(KeyboardInstalled());
  EXPECT_FALSE(BreakInstalled());
  EXPECT_EQ(CurrentKeyByteHandler(), nullptr) << "keys reach the console again";
  InstallKeyboard();  // and a later run can hook the keyboard again, with its exit proc
  RunExitProcs();
  EXPECT_FALSE(KeyboardInstalled());
}

// Each scan-code constant is the key of the table its name says (the constant's name without "Scan" is
// the key's name in scripts), so a constant and the table cannot drift apart.
TEST(ScanCodes, AreTheKeysOfTheTable) {
  struct Constant {
    std::uint8_t code;
    const char* name;
  };
#define KEY(name) \
  Constant { Scan##name, #name }
  const Constant constants[] = {
      KEY(Esc),         KEY(Backspace), KEY(Tab),      KEY(Enter),  KEY(Ctrl),     KEY(LeftShift), KEY(RightShift),
      KEY(PrintScreen), KEY(Alt),       KEY(CapsLock), KEY(F1),     KEY(F2),       KEY(F3),        KEY(F4),
      KEY(F5),          KEY(F6),        KEY(F7),       KEY(F8),     KEY(F9),       KEY(F10),       KEY(NumLock),
      KEY(ScrollLock),  KEY(Home),      KEY(Up),       KEY(PageUp), KEY(PadMinus), KEY(Left),      KEY(PadCentre),
      KEY(Right),       KEY(PadPlus),   KEY(End),      KEY(Down),   KEY(PageDown), KEY(Insert),    KEY(Delete),
      KEY(F11),         KEY(F12),
  };
#undef KEY
  for (const Constant& c : constants) {
    const PcKey* found = nullptr;
    for (const PcKey& key : PcKeys())
      if (key.HasName() && std::string(key.scriptName) == c.name) found = &key;
    ASSERT_NE(found, nullptr) << c.name;
    EXPECT_EQ(found->code, c.code) << c.name;
  }
}
