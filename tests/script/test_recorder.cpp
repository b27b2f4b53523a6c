// The record of a session played from a script and live keys at once, made as the window and the page
// make it: it replays to the very same keys, step by step, with the script's keys and the live ones in
// the order the key feed handed them over; and it names the mode it was played in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "script/key_feed.h"
#include "script/recorder.h"
#include "script/script_reader.h"

namespace {
// A live key of the window: what it is and the game millisecond it arrived at.
ScriptEvent LiveKey(std::uint32_t ms, ScriptEvent::Kind kind, const char* name, std::uint8_t ch = 0) {
  ScriptEvent e;
  e.ms = ms;
  e.kind = kind;
  e.ch = ch;
  e.typesUsChar = false;  // the window sends the character its layout typed on its own
  if (kind != ScriptEvent::Kind::Char) {
    EXPECT_TRUE(ScriptKeyByName(name, e.code, e.extended)) << name;
  }
  return e;
}

// The steps of the game's clock: a busy-wait's millisecond polls, then long waits, then polls again.
std::vector<std::uint32_t> Steps() {
  std::vector<std::uint32_t> steps;
  for (std::uint32_t ms = 1; ms <= 300; ++ms) steps.push_back(ms);
  for (std::uint32_t ms = 430; ms <= 1300; ms += 130) steps.push_back(ms);
  for (std::uint32_t ms = 1301; ms <= 2500; ++ms) steps.push_back(ms);
  return steps;
}

// What the feed hands over at each step, one line a step, until the quit.
std::string Played(KeyFeed& feed, const std::vector<ScriptEvent>& live, Recorder* recorder) {
  std::string out;
  std::size_t nextLive = 0;
  std::uint32_t taken = 0;
  bool quit = false;
  for (const std::uint32_t now : Steps()) {
    // As the window does: each live key stamped no earlier than the step after the last.
    for (; nextLive < live.size() && live[nextLive].ms <= now; ++nextLive) {
      ScriptEvent e = live[nextLive];
      e.ms = std::clamp(e.ms, taken + 1, now);
      if (recorder != nullptr) recorder->Add(e);
      feed.AddLive(e);
    }
    if (recorder != nullptr) recorder->Step(now);
    taken = now;
    std::vector<HostEvent> events;
    feed.Take(
        now, events, [](const std::string&) {}, [&quit] { quit = true; });
    if (feed.ScriptDone()) quit = true;
    if (!events.empty()) {
      out += std::to_string(now) + ":";
      for (const HostEvent& e : events)
        out += e.kind == HostEvent::Kind::Char ? " c" + std::to_string(e.ch)
                                               : std::string(e.kind == HostEvent::Kind::Make ? " m" : " b") +
                                                     std::to_string(e.code) + (e.extended ? "x" : "");
      out += "\n";
    }
    if (quit) {
      if (recorder != nullptr) recorder->Quit(now);
      return out + "quit at " + std::to_string(now) + "\n";
    }
  }
  return out;
}
}  // namespace

TEST(Recorder, AScriptedSessionWithLiveKeysReplaysToTheSameKeys) {
  using K = ScriptEvent::Kind;
  struct Case {
    const char* what;
    std::string script;
    std::vector<ScriptEvent> live;
  };
  const Case cases[] = {
      {"the script alone, typing with Shift, Caps Lock and the keypad",
       "10 tap Enter\n20 type Jo\n50 shot x.png\n100 press Left\n130 press LeftShift\n140 tap A\n200 release "
       "LeftShift\n210 release Left\n600 tap CapsLock\n700 type ab\n1400 tap NumLock\n1500 tap PadHome\n2000 quit\n",
       {}},
      {"live keys typing between and at the script's own times, held through its long waits",
       "10 tap Enter\n20 type jo\n250 press Up\n500 release Up\n1400 tap Z\n2400 quit\n",
       {LiveKey(5, K::Press, "J"), LiveKey(5, K::Char, "", 'j'), LiveKey(10, K::Release, "J"),
        LiveKey(20, K::Press, "RightShift"), LiveKey(20, K::Press, "K"), LiveKey(20, K::Char, "", 'K'),
        LiveKey(27, K::Release, "K"), LiveKey(30, K::Release, "RightShift"), LiveKey(260, K::Press, "Ctrl"),
        LiveKey(480, K::Release, "Ctrl"), LiveKey(1400, K::Press, "NumLock"), LiveKey(1401, K::Release, "NumLock"),
        LiveKey(1450, K::Press, "PadHome"), LiveKey(1460, K::Release, "PadHome")}},
      {"a script that runs out, live keys after it",
       "10 tap Enter\n300 tap Y\n",
       {LiveKey(100, K::Press, "Esc"), LiveKey(120, K::Release, "Esc")}},
  };
  for (const Case& c : cases) {
    std::string record;
    Recorder recorder([&record](const std::string& line) { record += line; });
    recorder.Start(7);
    recorder.PlayScript(ParseScript(c.script, "s.txt"));
    KeyFeed session(ParseScript(c.script, "s.txt"), true);
    const std::string played = Played(session, c.live, &recorder);
    recorder.End(0);
    ASSERT_NE(played.find("quit at"), std::string::npos) << c.what;
    EXPECT_EQ(record.find("shot"), std::string::npos) << c.what << ": a shot is no key of the game's\n" << record;
    KeyFeed replay(ParseScript(record, "rec.txt"), true);
    EXPECT_EQ(Played(replay, {}, nullptr), played) << c.what << "\n" << record;
  }
}

TEST(Recorder, TheRecordNamesItsMode) {
  for (const bool two : {false, true}) {
    std::string record;
    Recorder recorder([&record](const std::string& line) { record += line; });
    recorder.Start(42, two);
    EXPECT_EQ(record, two ? "# a recorded session (players 2): replay with --headless --seed 42 --players 2 --script "
                            "FILE\n"
                          : "# a recorded session (players 1): replay with --headless --seed 42 --script FILE\n");
    EXPECT_EQ(RecordedPlayers(record + "10 tap Enter\n"), two ? 2 : 1);
  }
  struct Case {
    const char* text;
    int players;
  };
  const Case cases[] = {
      {"# a recorded session: replay with --headless --seed 5 --players 2 --script FILE\n", 2},  // an older game's
      {"# a recorded session: replay with --headless --seed 5 --script FILE\n", 1},
      {"10 tap Enter\n# a recorded session (players 2): replay with --players 2\n", 0},  // not its first line
      {"# The keys of a test (players 2)\n", 0},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(RecordedPlayers(c.text), c.players) << c.text;
}
