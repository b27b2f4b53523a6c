// Starting a session, as the native and the browser entry both do: a trace that cannot be created is
// named with its path quoted safely, a recorded session gets a seed, and the host maker sees the script.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "machine/random.h"
#include "program/session.h"
#include "state/trace.h"
#include "support/test_match_hosts.h"
#include "support/test_support.h"

namespace {
struct Started {
  bool made = false;
  std::string scriptSeen;
  std::string err;
};

Started Start(CommandLine& cl, bool alwaysRecorded) {
  Started s;
  testing::internal::CaptureStderr();
  SessionPlace place;
  place.alwaysRecorded = alwaysRecorded;
  std::unique_ptr<Host> host = PrepareSession(cl, place, [&](const CommandLine&, const SessionScript& script) {
    s.scriptSeen = script.text;
    return std::make_unique<QuietHost>();  // the start is tested here, not the game
  });
  s.err = testing::internal::GetCapturedStderr();
  s.made = host != nullptr;
  TraceClose();
  return s;
}
}  // namespace

TEST(Session, ATraceThatCannotBeCreatedIsNamedWithItsPathQuoted) {
  // Both entries start alike: the browser's message once printed the path as it came.
  for (const bool browser : {false, true}) {
    CommandLine cl;
    cl.tracePath = "no such folder/\x1b[2Jtrace.txt";
    const Started s = Start(cl, browser);
    EXPECT_FALSE(s.made);
    EXPECT_EQ(s.err, "rimblaze: cannot create trace no such folder/\\x1B[2Jtrace.txt: No such file or directory\n")
        << (browser ? "browser" : "native");
  }
}

TEST(Session, ARecordedSessionGetsASeedAndAGivenSeedIsKept) {
  struct Case {
    bool alwaysRecorded;
    std::string recordPath;
    std::optional<std::uint32_t> seed;
    bool seeded;
  };
  const std::string record = ArtifactPath("session_record.txt");
  const Case cases[] = {
      {false, "", std::nullopt, false},  // a native run without --record leaves the stream to the game
      {false, record, std::nullopt, true},
      {true, "", std::nullopt, true},  // every browser session is recorded
      {true, "", 77u, true},
  };
  for (const Case& c : cases) {
    CommandLine cl;
    cl.recordPath = c.recordPath;
    cl.seed = c.seed;
    const Started s = Start(cl, c.alwaysRecorded);
    EXPECT_TRUE(s.made) << s.err;
    EXPECT_EQ(cl.seed.has_value(), c.seeded);
    if (c.seed) {
      EXPECT_EQ(*cl.seed, *c.seed);
    }
  }
}

TEST(Session, TheHostMakerSeesTheScriptAndABadScriptIsAUsageError) {
  const std::string good = ArtifactPath("session_good.txt");
  std::ofstream(good, std::ios::binary) << "100 tap Enter\n";
  CommandLine cl;
  cl.scriptPath = good;
  Started s = Start(cl, false);
  EXPECT_TRUE(s.made);
  EXPECT_EQ(s.scriptSeen, "100 tap Enter\n");

  cl.scriptPath = ArtifactPath("session_missing.txt");
  std::filesystem::remove(cl.scriptPath);
  s = Start(cl, false);
  EXPECT_FALSE(s.made);
  EXPECT_EQ(s.err.rfind("rimblaze: cannot read script ", 0), 0u) << s.err;
}
