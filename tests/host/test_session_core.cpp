// The session core every host runs: live keys through the one seam (a source that may say "not yet"),
// the record beside the script, the quit, and the overlay laid over a copy of the page only.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/session_core.h"
#include "script/script_reader.h"

namespace {
// A source that answers "not yet" a given number of times before it hands over its keys, as a lockstep
// layer would while the other side's keys are on their way.
class LateSource final : public KeySource {
 public:
  explicit LateSource(int notYet) : notYet_(notYet) {}
  std::vector<ScriptEvent> keys;
  int asked = 0;
  bool TakeUpTo(std::uint32_t nowMs, std::vector<ScriptEvent>& out) override {
    ++asked;
    if (notYet_-- > 0) return false;
    for (ScriptEvent e : keys) {
      e.ms = nowMs;
      out.push_back(e);
    }
    keys.clear();
    return true;
  }

 private:
  int notYet_;
};

ScriptEvent Press(std::uint8_t code) {
  ScriptEvent e;
  e.kind = ScriptEvent::Kind::Press;
  e.code = code;
  e.typesUsChar = false;
  return e;
}

struct Heard {
  std::string record;
  int idles = 0;
};
}  // namespace

TEST(SessionCore, KeysASourceHoldsBackReachTheGameAfterTheHostIdled) {
  for (const int notYet : {0, 1, 3}) {
    LateSource source(notYet);
    source.keys = {Press(0x1E)};  // A
    Heard run;
    SessionSetup setup;
    setup.recorded = true;
    SessionCore core(
        setup, SessionHooks{{}, [&](const std::string& line) { run.record += line; }, &source, [&] { ++run.idles; }});
    std::vector<HostEvent> out;
    core.TakeEvents(5, out);
    EXPECT_EQ(run.idles, notYet) << notYet;
    EXPECT_EQ(source.asked, notYet + 1) << notYet;
    ASSERT_EQ(out.size(), 1u) << notYet;
    EXPECT_EQ(out[0].kind, HostEvent::Kind::Make);
    EXPECT_EQ(out[0].code, 0x1E);
    // Recorded once, at the step it came in at, after the record's first line.
    EXPECT_EQ(run.record.substr(run.record.find('\n') + 1), "5 press A\n") << notYet;
    EXPECT_FALSE(core.QuitRequested());
  }
}

TEST(SessionCore, AQuitEndsTheWaitForASourceThatNeverAnswers) {
  LateSource source(1 << 30);
  Heard run;
  SessionSetup setup;
  setup.recorded = true;
  SessionCore core(
      setup, SessionHooks{{}, [&](const std::string& line) { run.record += line; }, &source, [&] { ++run.idles; }});
  core.AskQuit();
  std::vector<HostEvent> out;
  core.TakeEvents(7, out);
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(core.QuitRequested());
  EXPECT_EQ(run.idles, 0);
  EXPECT_EQ(run.record.substr(run.record.find('\n') + 1), "7 quit\n");
  EXPECT_TRUE(core.Finish(8));
  EXPECT_FALSE(core.Finish(9));  // finished once: nothing more is written
  EXPECT_EQ(run.record.substr(run.record.find('\n') + 1), "7 quit\n");
}

TEST(SessionCore, TheScriptPlaysBesideTheLiveKeysAndEndsTheSessionOnlyWhenAsked) {
  for (const bool quitWhenScriptEnds : {false, true}) {
    SessionSetup setup;
    setup.script = ParseScript("3 press B\n", "test");
    setup.scripted = true;
    setup.quitWhenScriptEnds = quitWhenScriptEnds;
    std::vector<std::string> shots;
    SessionCore core(setup, SessionHooks{[&](const std::string& f) { shots.push_back(f); }, {}, nullptr, {}});
    std::vector<HostEvent> out;
    core.TakeEvents(3, out);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0].code, 0x30);
    EXPECT_EQ(core.QuitRequested(), quitWhenScriptEnds);
  }
}

TEST(SessionCore, TheOverlayIsLaidOverACopyAndThePageIsLeftAsItIs) {
  const std::vector<std::uint8_t> page(640 * 480, 2);
  SessionCore core(SessionSetup{}, SessionHooks{});
  EXPECT_EQ(core.Frame(page.data(), 480), page.data());  // nothing over it: the page itself
  core.Hold().PauseKey();
  const std::uint8_t* paused = core.Frame(page.data(), 480);
  ASSERT_NE(paused, page.data());
  EXPECT_NE(std::vector<std::uint8_t>(paused, paused + page.size()), page);
  EXPECT_EQ(page, std::vector<std::uint8_t>(640 * 480, 2));
  core.Hold().PauseKey();
  bool laid = false;
  const std::uint8_t* hosts = core.Frame(page.data(), 480, true, [&](std::vector<std::uint8_t>& f) {
    laid = true;
    f[0] = 9;
  });
  EXPECT_TRUE(laid);
  EXPECT_EQ(hosts[0], 9);
  EXPECT_EQ(page[0], 2);
}
