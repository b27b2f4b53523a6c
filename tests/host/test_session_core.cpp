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

namespace {
// A layer as an online game would be: it takes this side's keys from its parts, holds them back a step
// ("not yet" once per step), hands them over moved by a delay, and says when it is paced, held and ended.
class DelayLayer final : public KeyLayer {
 public:
  KeyLayerParts parts;
  std::vector<std::string> heard;
  int attached = 0;
  void Attach(KeyLayerParts p) override {
    parts = std::move(p);
    ++attached;
  }
  std::string RecordLines() const override { return "# layered\n"; }
  bool TakeUpTo(std::uint32_t nowMs, std::vector<ScriptEvent>& out) override {
    if (!waited_) {
      waited_ = true;
      std::vector<ScriptEvent> own;
      if (parts.ownKeys != nullptr) parts.ownKeys->TakeUpTo(nowMs, own);
      for (ScriptEvent e : own) {
        e.ms = nowMs + 10;
        held_.push_back(e);
      }
      return false;
    }
    waited_ = false;
    while (!held_.empty() && held_.front().ms <= nowMs) {
      out.push_back(held_.front());
      held_.erase(held_.begin());
    }
    return true;
  }
  void Pace(std::uint32_t nowMs, std::uint32_t untilMs) override {
    heard.push_back("pace " + std::to_string(nowMs) + "-" + std::to_string(untilMs));
  }
  void Held(int why) override { heard.push_back("held " + std::to_string(why)); }
  void Finish(std::uint32_t nowMs) override { heard.push_back("finish " + std::to_string(nowMs)); }

 private:
  bool waited_ = false;
  std::vector<ScriptEvent> held_;
};
}  // namespace

TEST(SessionCore, UnderALayerAHeadlessScriptIsThePlayersHandsAndTheRecordHoldsWhatTheLayerGave) {
  auto layer = std::make_shared<DelayLayer>();
  SessionSetup setup;
  setup.script = ParseScript("2 press B\n4 shot a.png\n20 quit\n", "test");
  setup.scripted = true;
  setup.recorded = true;
  setup.layer = layer;
  Heard run;
  std::vector<std::string> shots;
  SessionCore core(setup,
                   SessionHooks{[&](const std::string& f) { shots.push_back(f); },
                                [&](const std::string& line) { run.record += line; }, nullptr, [&] { ++run.idles; }});
  EXPECT_EQ(layer->attached, 0);  // the parts are handed over at the first call, once the host is whole
  std::vector<HostEvent> out;
  core.Pace(0, 2);
  EXPECT_EQ(layer->attached, 1);
  core.TakeEvents(2, out);
  // The script's key went to the layer, not straight into the feed: it comes back D later.
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(run.idles, 1);
  core.TakeEvents(4, out);
  EXPECT_EQ(shots, std::vector<std::string>{"a.png"});
  EXPECT_TRUE(out.empty());
  core.TakeEvents(12, out);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out[0].kind, HostEvent::Kind::Make);
  EXPECT_EQ(out[0].code, 0x30);
  EXPECT_FALSE(core.QuitRequested());  // a script of hands that ran out of keys does not end the session
  core.TakeEvents(20, out);            // its quit line does, at once, whatever the layer still holds
  EXPECT_TRUE(core.QuitRequested());
  core.Held(1);
  core.Pace(20, 21);  // after the quit the layer's pace is left out
  EXPECT_TRUE(core.Finish(21));
  EXPECT_EQ(layer->attached, 1);
  EXPECT_EQ(layer->heard, (std::vector<std::string>{"pace 0-2", "held 1", "finish 21"}));
  // The layer's line after the first; the key as the layer gave it, and the quit; the script's own lines
  // are not in it (they went through the layer).
  const std::string afterFirst = run.record.substr(run.record.find('\n') + 1);
  EXPECT_EQ(afterFirst, "# layered\n12 press B\n12 char 98\n20 quit\n");
}
