// The trace's listener: every match start, tick and end is told to the one listener the program set,
// in order, whether a trace file is open or not; with none set, nothing is told.
#include <gtest/gtest.h>

#include <string>

#include "state/match_listener.h"
#include "state/trace.h"
#include "support/test_support.h"

namespace {
// Writes down what it heard, one letter an event.
class Heard final : public MatchListener {
 public:
  std::string events;
  void MatchStarted() override { events += 'S'; }
  void Ticked() override { events += 't'; }
  void MatchEnded() override { events += 'E'; }
};

// A match of two ticks, as the routines of the match are called.
void PlayTwoTicks() {
  TraceMatchStart();
  TraceTick();
  TraceShot(1, 0, 0, 0, 0, 1, 0, true, 2);
  TraceSteal(2);
  TraceTick();
  TraceMatchEnd();
}
}  // namespace

TEST(MatchListener, HearsEveryStartTickAndEndWithOrWithoutATrace) {
  Heard heard;
  SetMatchListener(&heard);
  PlayTwoTicks();  // no trace open
  EXPECT_EQ(heard.events, "SttE");
  const std::string file = FreshArtifactFolder("state", "listener") + "/t.txt";
  ASSERT_TRUE(TraceOpen(file));
  PlayTwoTicks();
  EXPECT_TRUE(TraceClose());
  EXPECT_EQ(heard.events, "SttESttE");
  // Taken off, it hears no more.
  SetMatchListener(nullptr);
  PlayTwoTicks();
  EXPECT_EQ(heard.events, "SttESttE");
}
