// The key feed over a long session: live keys handed over are let go, so memory stays flat under any
// storm of keys, while a script's events and the live ones still come out in time order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "script/key_feed.h"
#include "script/script_reader.h"
#include "script/typematic.h"

namespace {
ScriptEvent Live(ScriptEvent::Kind kind, std::uint8_t code) {
  ScriptEvent event;
  event.kind = kind;
  event.code = code;
  event.typesUsChar = false;
  return event;
}

void Ignore(const std::string&) {}
void Never() { FAIL() << "no quit in this feed"; }
}  // namespace

TEST(KeyFeed, LiveKeysHandedOverAreLetGo) {
  KeyFeed feed({}, false);
  std::vector<HostEvent> out;
  std::size_t handed = 0, mostHeld = 0;
  // A storm of five minutes: a press and a release every 4 ms of game time.
  for (std::uint32_t t = 0; t < 5 * 60 * 1000; t += 4) {
    ScriptEvent press = Live(ScriptEvent::Kind::Press, 0x4B), release = Live(ScriptEvent::Kind::Release, 0x4B);
    press.ms = release.ms = t;
    feed.AddLive(press);
    feed.AddLive(release);
    out.clear();
    feed.Take(t, out, Ignore, Never);
    handed += out.size();
    mostHeld = std::max(mostHeld, feed.HeldEvents());
  }
  // Each release comes a step after its press: the last one at the next step.
  out.clear();
  feed.Take(5 * 60 * 1000, out, Ignore, Never);
  handed += out.size();
  EXPECT_EQ(handed, 2u * 75'000u);
  EXPECT_LE(mostHeld, 512u) << "events already handed over are still held";
  EXPECT_FALSE(feed.ScriptDone()) << "no script: the feed never runs out";
}

TEST(KeyFeed, AScriptStillPlaysInOrderBesideLiveKeys) {
  std::vector<ScriptEvent> script;
  for (std::uint32_t i = 0; i < 1000; ++i) {
    ScriptEvent e = Live(i % 2 == 0 ? ScriptEvent::Kind::Press : ScriptEvent::Kind::Release, 0x1E);
    e.ms = 10 + 10 * i;
    script.push_back(e);
  }
  KeyFeed feed(script, true);
  std::vector<HostEvent> out;
  std::vector<std::uint8_t> order;
  for (std::uint32_t t = 0; t <= 10'000; ++t) {
    if (t % 25 == 0) {
      ScriptEvent live = Live(ScriptEvent::Kind::Press, 0x30);
      live.ms = t;
      feed.AddLive(live);
    }
    out.clear();
    feed.Take(t, out, Ignore, Never);
    for (const HostEvent& e : out)
      if (e.kind != HostEvent::Kind::Char && e.code == 0x1E) order.push_back(e.kind == HostEvent::Kind::Make ? 1 : 0);
  }
  ASSERT_EQ(order.size(), 1000u);
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], i % 2 == 0 ? 1 : 0) << i;
  EXPECT_TRUE(feed.ScriptDone());
  EXPECT_LE(feed.HeldEvents(), 1000u);
}

TEST(KeyFeed, AScriptWithoutEventsIsDoneAtOnce) {
  EXPECT_TRUE(KeyFeed({}, true).ScriptDone());
  EXPECT_FALSE(KeyFeed({}, false).ScriptDone());
}

namespace {
// What each step of the clock hands over: "@ms" then +code for a make, -code for a break; steps that
// hand over nothing are left out.
std::vector<std::string> Steps(KeyFeed& feed, const std::vector<std::uint32_t>& takes) {
  std::vector<std::string> got;
  for (const std::uint32_t t : takes) {
    std::vector<HostEvent> out;
    feed.Take(t, out, Ignore, Never);
    std::string text;
    for (const HostEvent& e : out) {
      if (e.kind == HostEvent::Kind::Char) continue;
      char code[4];
      std::snprintf(code, sizeof code, "%02X", static_cast<unsigned>(e.code));
      text += (e.kind == HostEvent::Kind::Make ? "+" : "-") + std::string(code);
    }
    if (!text.empty()) got.push_back("@" + std::to_string(t) + text);
  }
  return got;
}
}  // namespace

TEST(KeyFeed, AReleaseComesNoSoonerThanAMillisecondAfterItsPressOtherwiseAtItsOwnTime) {
  struct Case {
    const char* what;
    const char* script;
    std::vector<std::uint32_t> takes;  // the steps of the clock: a wait ends at each
    std::vector<std::string> steps;
  };
  const Case cases[] = {
      // One of the game's longer waits (a pause after an option, a note of the tune, a Get Ready wait,
      // a push-back step, a shot's flight): a key made and let go inside it is only latched after it.
      {"a tap inside a 130 ms pause", "10 press A\n50 release A\n", {0, 130, 131}, {"@130+1E-1E"}},
      {"two taps inside a 120 ms pause", "10 tap Up\n60 tap Up\n", {0, 120, 121}, {"@120+48-48+48-48"}},
      {"a press and its release in one ms inside a wait", "10 press A\n10 release A\n", {0, 130, 131}, {"@130+1E-1E"}},
      {"a tap over the end of a wait", "100 press A\n140 release A\n", {0, 130, 131, 140}, {"@130+1E", "@140-1E"}},
      {"a key pressed inside a wait and held", "10 press A\n", {0, 130, 260}, {"@130+1E"}},
      // Screens that poll every millisecond see every press, however short.
      {"a press and release in one ms, polled",
       "100 press A\n100 release A\n",
       {99, 100, 101, 102},
       {"@100+1E", "@101-1E"}},
      {"a press and release 1 ms apart, polled",
       "100 press A\n101 release A\n",
       {99, 100, 101, 102},
       {"@100+1E", "@101-1E"}},
      {"a press and release 2 ms apart, polled",
       "100 press A\n102 release A\n",
       {100, 101, 102},
       {"@100+1E", "@102-1E"}},
      {"two keys tapped in one ms",
       "100 press A\n100 release A\n100 press B\n100 release B\n",
       {100, 101},
       {"@100+1E+30", "@101-1E-30"}},
      {"a key tapped twice in one ms",
       "100 press A\n100 release A\n100 press A\n101 release A\n",
       {100, 101, 102, 103},
       {"@100+1E", "@101-1E+1E", "@102-1E"}},
      // The hold of a release waits for the clock, not for the next step: a long wait after the press.
      {"a one-ms tap before a long wait", "100 press A\n100 release A\n", {100, 400}, {"@100+1E", "@400-1E"}},
  };
  for (const Case& c : cases) {
    KeyFeed scripted(ParseScript(c.script, "s"), true);
    EXPECT_EQ(Steps(scripted, c.takes), c.steps) << c.what << " (from a script)";
    // A record replays the live keys it wrote as a script: the same stamps, handed over live, go the same way.
    KeyFeed live({}, false);
    std::vector<ScriptEvent> events = ParseScript(c.script, "s");
    std::stable_sort(events.begin(), events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.ms < b.ms; });
    std::vector<std::string> got;
    std::size_t next = 0;
    for (const std::uint32_t t : c.takes) {
      while (next < events.size() && events[next].ms <= t) live.AddLive(events[next++]);
      std::vector<std::string> one = Steps(live, {t});
      got.insert(got.end(), one.begin(), one.end());
    }
    EXPECT_EQ(got, c.steps) << c.what << " (live)";
  }
}

TEST(KeyFeed, AReleaseOnTheMomentOfARepeatStopsIt) {
  // The key held repeats 500 ms after its press, then every 92 ms; a release due with a repeat comes
  // first, so that repeat never goes out.
  const std::uint32_t firstRepeat = Typematic::DelayMs, second = Typematic::DelayMs + Typematic::PeriodMs;
  struct Case {
    const char* what;
    std::uint32_t releaseAt;
    std::vector<std::string> steps;
  };
  const Case cases[] = {
      {"on the first repeat", firstRepeat, {"@0+1E", "@" + std::to_string(firstRepeat) + "-1E"}},
      {"a ms after it",
       firstRepeat + 1,
       {"@0+1E", "@" + std::to_string(firstRepeat) + "+1E", "@" + std::to_string(firstRepeat + 1) + "-1E"}},
      {"on the second",
       second,
       {"@0+1E", "@" + std::to_string(firstRepeat) + "+1E", "@" + std::to_string(second) + "-1E"}},
  };
  for (const Case& c : cases) {
    KeyFeed feed(ParseScript("0 press A\n" + std::to_string(c.releaseAt) + " release A\n", "s"), true);
    std::vector<std::uint32_t> takes;
    for (std::uint32_t t = 0; t <= second + 200; ++t) takes.push_back(t);
    EXPECT_EQ(Steps(feed, takes), c.steps) << c.what;
  }
}
