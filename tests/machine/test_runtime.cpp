// The run-time stop: one line and the code, a file name quoted safely, exit procs, errno codes.
#include <gtest/gtest.h>

#include <cerrno>

#include "machine/runtime.h"
#include "support/test_machine_support.h"

TEST(Runtime, RunErrorPrintsOneLineAndHaltsWithTheCode) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(HaltCode([] { RunError(2, "cannot open court.scn", "file not found"); }), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "Runtime error 2: cannot open court.scn: file not found\n");
}

TEST(Runtime, ARunErrorQuotesAFileNameFromTheEnvironmentSafely) {
  testing::internal::CaptureStderr();
  // The escape byte followed by [2J would clear a terminal. It must come out as the four visible
  // characters \x1B, with the printable rest of the name unchanged.
  EXPECT_EQ(HaltCode([] { RunError(5, "cannot write /home/\x1b[2J/player", "file access denied"); }), 5);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Runtime error 5: cannot write /home/\\x1B[2J/player: file access denied\n");
}

namespace {
// The procs take no arguments and return nothing, so they record their calls in this shared
// string, where the order of the letters is the order of the calls.
std::string exitOrder;
void ProcA() { exitOrder += "A"; }
void ProcB() { exitOrder += "B"; }
}  // namespace

TEST(Runtime, ExitProcsRunOnceLastFirst) {
  RunExitProcs();  // whatever earlier tests left
  exitOrder.clear();
  AddExitProc(ProcA);
  AddExitProc(ProcB);
  RunExitProcs();
  // The second run must find the list empty; procs left registered would make the string BABA.
  RunExitProcs();
  EXPECT_EQ(exitOrder, "BA");
}

TEST(Runtime, ErrnoMapsToTheGamesCodes) {
  // The second argument is the fallback: ENOENT gives 2 despite the 100, while EIO and ENOSPC have
  // no code of their own here and return the 100 or 101 passed in.
  EXPECT_EQ(RunErrorFromErrno(ENOENT, 100), 2);
  EXPECT_EQ(RunErrorFromErrno(ENOTDIR, 100), 3);
  EXPECT_EQ(RunErrorFromErrno(EACCES, 100), 5);
  EXPECT_EQ(RunErrorFromErrno(EIO, 100), 100);
  EXPECT_EQ(RunErrorFromErrno(ENOSPC, 101), 101);
  EXPECT_EQ(RunErrorText(106), "invalid file contents");
}
