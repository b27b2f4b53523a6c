// The key feed over a long session: live keys handed over are let go, so memory stays flat under any
// storm of keys, while a script's events and the live ones still come out in time order.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "script/key_feed.h"
#include "script/script_reader.h"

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

TEST(KeyFeed, AReleaseComesAStepAfterItsPressOtherKeysKeepTheirStep) {
  struct Case {
    const char* what;
    const char* script;              // all of it due at the first step
    std::vector<std::string> steps;  // what each step hands over: +code a make, -code a break
  };
  const Case cases[] = {
      {"a tap", "0 tap A\n", {"+1E", "-1E"}},
      {"a press and its release at one time", "0 press A\n0 release A\n", {"+1E", "-1E"}},
      {"two taps of two keys", "0 press A\n0 release A\n0 press B\n0 release B\n", {"+1E+30", "-1E-30"}},
      {"a key tapped twice", "0 tap A\n50 tap A\n", {"+1E", "-1E+1E", "-1E"}},
      {"a key held from before, let go", "0 press A\n", {"+1E"}},
  };
  for (const Case& c : cases) {
    KeyFeed feed(ParseScript(c.script, "s"), true);
    std::vector<std::string> got;
    for (std::uint32_t step = 0; step < 4; ++step) {
      std::vector<HostEvent> out;
      feed.Take(100 + step, out, Ignore, Never);  // the script's events are all due by the first step
      std::string text;
      for (const HostEvent& e : out) {
        if (e.kind == HostEvent::Kind::Char) continue;
        char code[4];
        std::snprintf(code, sizeof code, "%02X", static_cast<unsigned>(e.code));
        text += (e.kind == HostEvent::Kind::Make ? "+" : "-") + std::string(code);
      }
      if (!text.empty()) got.push_back(text);
    }
    EXPECT_EQ(got, c.steps) << c.what;
  }
}
