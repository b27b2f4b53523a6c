// What the console receives from a recorded session: a record's char lines type what the player's
// layout typed, old records still type the US layout; Num Lock and Caps Lock pressed while the
// game's hook is in still turn their locks over, so the keypad reads the same way afterwards.
#include <gtest/gtest.h>

#include <string>

#include "input/keyboard.h"
#include "machine/clock.h"
#include "machine/console.h"
#include "script/key_feed.h"
#include "script/script_reader.h"
#include "shell/game.h"
#include "support/test_support.h"

namespace {
class TypedRecord : public ::testing::Test {
 protected:
  void Start(const std::string& script) {
    StartHeadless(script);
    InstallKeyboard();
  }
  // Every character the console holds after the script ran until untilMs with the hook removed, the clock
  // moved a millisecond at a time as the console's wait for a key moves it.
  std::string TypedBy(std::uint32_t untilMs) {
    RemoveKeyboard();
    while (GameClockMs() < untilMs) IdlePoll();
    std::string typed;
    while (ConsoleKeyPressed()) typed += ReadKeyChar();
    InstallKeyboard();
    return typed;
  }
  void TearDown() override { StopHeadless(); }
};
}  // namespace

TEST_F(TypedRecord, CharLinesTypeWhatTheLayoutTyped) {
  struct Case {
    const char* script;
    const char* typed;
  };
  const Case cases[] = {
      // A German keyboard: the key in the US Y's place types z, and the US Z's place types y.
      {"10 press Y\n10 char 122\n50 release Y\n100 press Z\n100 char 121\n140 release Z\n", "zy"},
      // A character beyond ASCII (the Latin-1 u umlaut) reaches the console as it is.
      {"10 press [\n10 char 252\n50 release [\n", "\xfc"},
      // In a record a key that typed nothing (a dead key) types nothing in the replay either.
      {"10 press =\n50 release =\n60 press E\n60 char 233\n90 release E\n", "\xe9"},
      // Old records, without char lines, type the US layout as before.
      {"10 press Y\n50 release Y\n100 tap Z\n", "yz"},
      // Typed text keeps typing its own characters beside char lines.
      {"10 type ab\n300 press Q\n300 char 64\n340 release Q\n", "ab@"},
  };
  for (const Case& c : cases) {
    Start(c.script);
    EXPECT_EQ(TypedBy(1000), c.typed) << c.script;
    StopHeadless();
  }
}

TEST_F(TypedRecord, AnsweringThePromptOnAnotherLayout) {
  // "n" on a French keyboard is the same key; "y" on a German one is the US Z key.
  Start("10 press Z\n10 char 121\n60 release Z\n");
  EXPECT_EQ(AskPlayAgain(), 1);
  StopHeadless();
  Start("10 press Y\n10 char 122\n60 release Y\n200 press N\n200 char 110\n240 release N\n");
  EXPECT_EQ(AskPlayAgain(), 0);  // the z is ignored, the n answers
}

TEST_F(TypedRecord, NumLockPressedWhileTheHookIsInStillTurnsTheLockOver) {
  struct Case {
    const char* script;
    const char* typed;  // the keypad's 7 key, pressed at 2000 after the hook is out
  };
  const Case cases[] = {
      {"2000 tap PadHome\n", "\0G"},                                         // Num Lock off: Home
      {"100 tap NumLock\n2000 tap PadHome\n", "7"},                          // on during the match: a 7
      {"100 press NumLock\n1500 release NumLock\n2000 tap PadHome\n", "7"},  // held, repeated: once
      {"100 tap NumLock\n300 tap NumLock\n2000 tap PadHome\n", "\0G"},       // twice: off again
  };
  for (const Case& c : cases) {
    Start(c.script);
    Wait(1000);  // the match, hook in
    const std::string expected(c.typed, c.typed[0] == '\0' ? 2 : 1);
    EXPECT_EQ(TypedBy(2500), expected) << c.script;
    StopHeadless();
  }
}

TEST(KeyFeedLocks, CapsLockShiftsTheLettersOfTheUsLayout) {
  struct Case {
    const char* script;
    const char* typed;
  };
  const Case cases[] = {
      {"10 tap CapsLock\n100 tap a\n200 tap 1\n", "A1"},
      {"10 tap CapsLock\n100 press LeftShift\n110 tap a\n200 release LeftShift\n", "a"},
      {"10 tap CapsLock\n60 tap CapsLock\n100 tap a\n", "a"},
      {"10 press CapsLock\n1500 release CapsLock\n1600 tap a\n", "A"},  // held: once
  };
  for (const Case& c : cases) {
    KeyFeed feed(ParseScript(c.script, "s"), true);
    std::vector<HostEvent> out;
    for (std::uint32_t t = 0; t < 2000; ++t)
      feed.Take(
          t, out, [](const std::string&) {}, [] {});
    std::string typed;
    for (const HostEvent& e : out)
      if (e.kind == HostEvent::Kind::Char) typed += static_cast<char>(e.ch);
    EXPECT_EQ(typed, c.typed) << c.script;
  }
}
