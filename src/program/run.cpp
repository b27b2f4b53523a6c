// The run of the game on a host: the seed, the adapter and the players set, the game run, and every
// end (the farewell, a run-time stop, a quit, a display lost) closing the outputs once.
#include "program/run.h"

#include <cstdio>
#include <new>

#include "history/history_observer.h"
#include "machine/clock.h"
#include "machine/graph.h"
#include "machine/output_file.h"
#include "machine/platform.h"
#include "machine/random.h"
#include "machine/run_end.h"
#include "machine/runtime.h"
#include "shell/game.h"
#include "state/match_state.h"
#include "state/trace.h"

namespace {
// The end of every run: graphics mode left and the hooks out (the exit procedures), then the trace, the
// record and the WAV closed, each failure reported on stderr. Only the one who claimed the end
// (ClaimTheEnd) closes the outputs: the run itself, or the window host's watch when the display is gone.
// A match still open goes into the history first, as left.
void CloseOutputs() {
  HistoryProgramEnds();
  TraceClose();
  if (Host* current = CurrentHost()) current->Finish(GameClockMs());
}

// The display connection is gone (the window's X server killed, or the window with it), refused the
// window's requests, or no longer answers: the run ends at once, as far as it got, without another call
// into the window system.
void EndAfterLostDisplay(const char* why) {
  std::fprintf(stderr, "rimblaze: %s; the game ends\n", why);
  std::fflush(stderr);
  RunExitProcs();
  CloseOutputs();
}
}  // namespace

int RunOnHost(std::unique_ptr<Host> host, const CommandLine& cl, MatchListener* listener) {
  SetHost(std::move(host));
  SetMatchListener(
      listener != nullptr
          ? listener
          : &HistoryListener());  // the match history hears the matches (it keeps them where a sink is set)
  SetLostDisplayEnd(EndAfterLostDisplay);
  InstallQuitSignals();
  if (cl.seed) FixRandomSeed(*cl.seed);
  SetDetectedAdapter(cl.adapter == "none" ? GrNotDetected : cl.adapter == "ega" ? DriverEga : DriverVga);
  MatchState.TwoPlayers = cl.players == 2 ? 1 : 0;

  int code = 0;
  try {
    try {
      code = RunGame();
    } catch (const std::bad_alloc&) {
      RunError(ErrOutOfMemory, "cannot take memory", RunErrorText(ErrOutOfMemory));
    }
  } catch (const ProgramHalt& halt) {
    code = halt.code;
  }
  RunExitProcs();
  // Where the window host's watch is ending the run without the display (leaving graphics mode waited on
  // a display that does not answer), it closes the outputs and exits.
  while (!ClaimTheEnd()) platform::PauseForSignal();
  CloseOutputs();
  ReleaseTheEnd();
  SetHost(nullptr);
  // An output that could not be written whole makes the run a failure, even after the farewell.
  if (code == 0 && AnyOutputFailed()) code = 1;
  return code;
}
