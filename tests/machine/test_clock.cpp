// The game clock: moved by waits and the idle poll, and ended from a wait by a script's quit or its end.
#include <gtest/gtest.h>

#include "machine/clock.h"
#include "support/test_machine_support.h"

TEST(Clock, WaitAndIdlePollMoveTheGameClock) {
  UseHeadless("");
  Wait(0);
  EXPECT_EQ(GameClockMs(), 0u);
  Wait(25);
  EXPECT_EQ(GameClockMs(), 25u);
  IdlePoll();
  EXPECT_EQ(GameClockMs(), 26u);
  ResetGameClock();
  EXPECT_EQ(GameClockMs(), 0u);
  SetHost(nullptr);
}

TEST(Clock, QuitInTheScriptEndsTheProgramFromAWait) {
  UseHeadless("100 quit\n");
  Wait(50);
  EXPECT_EQ(HaltCode([] { Wait(60); }), 0);
  EXPECT_EQ(GameClockMs(), 110u);
  SetHost(nullptr);
}

TEST(Clock, ScriptThatRunsOutQuitsAtItsLastEvent) {
  ResetGameClock();
  SetHost(MakeHeadlessHost(ScriptedHeadless("10 tap A\n", "test", true)));  // its last event: the release at 50
  Wait(49);
  EXPECT_EQ(HaltCode([] { IdlePoll(); }), 0);
  SetHost(nullptr);
}
