// The script reader: a malformed line named with its line, events in time and file order, key names.
#include <gtest/gtest.h>

#include "script/script_reader.h"

TEST(Script, MalformedLinesAreNamedWithTheirLine) {
  struct Case {
    const char* line;
    const char* message;
  };
  // 4294967290 still fits in 32 bits, but the release of a tap, 40 ms later, would not.
  const Case cases[] = {
      {"x press A", "test:2: expected a time in milliseconds, found \"x\""},
      {"-5 quit", "test:2: expected a time"},
      {"99999999999 quit", "test:2: expected a time"},
      {"4294967290 tap A", "test:2: expected a time"},
      {"10", "test:2: expected press, release"},
      {"10 jump", "test:2: unknown verb \"jump\""},
      {"10 press", "test:2: press needs a key"},
      {"10 press Foo", "test:2: unknown key \"Foo\""},
      {"10 tap A B", "test:2: unexpected \"B\" after the key"},
      {"10 release ScanEsc", "test:2: unknown key \"ScanEsc\""},
      {"10 type", "test:2: type needs text"},
      {"10 type a\x01", "test:2: no key types"},
      {"10 shot", "test:2: shot needs a file name"},
      {"10 quit now", "test:2: unexpected \"now\" after quit"},
  };
  for (const Case& c : cases) {
    try {
      ParseScript(std::string("# a comment\n") + c.line + "\n", "test");
      ADD_FAILURE() << "accepted: " << c.line;
    } catch (const ScriptError& e) {
      // rfind from position 0 matches only at the start, so a case may give just the beginning of
      // a longer message.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

TEST(Script, EventsComeInTimeOrderAndFileOrderAtEqualTimes) {
  // In order: A pressed at 0, shot at 5, Up at 20, then A's release and Esc's press, both at 40.
  const auto events = ParseScript("0 tap A   # comment\n\n20 press Up\n40 press Esc\n 5 shot a b.png\n", "t");
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].ms, 0u);
  EXPECT_EQ(events[1].kind, ScriptEvent::Kind::Shot);
  EXPECT_EQ(events[1].file, "a b.png");
  EXPECT_EQ(events[2].code, 0x48);
  EXPECT_TRUE(events[2].extended);
  EXPECT_EQ(events[3].kind, ScriptEvent::Kind::Release);  // the tap's release at 40, written first
  EXPECT_EQ(events[3].code, 0x1E);
  EXPECT_EQ(events[4].code, 0x01);
}

TEST(Script, KeyNamesRoundTrip) {
  for (int code = 1; code < 0x60; ++code) {
    for (bool extended : {false, true}) {
      const std::string name = ScriptKeyName(static_cast<std::uint8_t>(code), extended);
      if (name.empty()) continue;
      // 0 lies outside the codes tried, so a lookup that succeeds without setting the code fails
      // below.
      std::uint8_t back = 0;
      bool backExtended = false;
      ASSERT_TRUE(ScriptKeyByName(name, back, backExtended)) << name;
      EXPECT_EQ(back, code) << name;
      EXPECT_EQ(backExtended, extended) << name;
    }
  }
  // The loop skips codes without a name and would pass if all were empty or two names were
  // swapped; these fixed pairs rule that out.
  EXPECT_EQ(ScriptKeyName(0x48, true), "Up");
  EXPECT_EQ(ScriptKeyName(0x1E, false), "A");
  EXPECT_EQ(ScriptKeyName(0x39, false), "Space");
}
