// The trace file: what happened in a match, one line per event, for replays and tests.
#include "state/trace.h"

#include "machine/clock.h"
#include "machine/output_file.h"
#include "machine/printable.h"
#include "state/match_listener.h"
#include "state/match_state.h"

namespace {
// The one trace file behind every function here, so at most one trace is open at a time.
OutputFile traceFile;
MatchListener* listener = nullptr;  // the one the program set, or none
// Ticks since the last TraceMatchStart; it advances with no trace open too, so a trace opened
// mid-match carries on from the true number.
int tickCount = 0;

std::string Pair(int a, int b) { return std::to_string(a) + "," + std::to_string(b); }
}  // namespace

// Only the pointer is kept, so the listener must outlive its use here or be replaced with nullptr
// first.
void SetMatchListener(MatchListener* newListener) { listener = newListener; }

bool TraceOpen(const std::string& path) {
  // An earlier trace is closed before the new one opens; the result of that close is dropped, so
  // call TraceClose directly when it matters.
  TraceClose();
  return traceFile.Open(path, "trace");
}

std::string TraceOpenError() { return traceFile.OpenError(); }

bool TraceClose() { return traceFile.Close(); }

bool TraceEnabled() { return traceFile.IsOpen(); }

// The line goes out unescaped: a newline inside it would split the event in two, so free text must
// pass through TraceEscape first.
void TraceWrite(std::string_view line) {
  if (!traceFile.IsOpen()) return;
  traceFile.Write(line);
  traceFile.Write("\n");
}

// Space sorts below '!' and is escaped too, which keeps a value in one space-separated field: "A
// B" becomes A\x20B.
std::string TraceEscape(std::string_view value) {
  std::string out;
  for (char raw : value) {
    const auto c = static_cast<unsigned char>(raw);
    // A backslash lies inside the printable range, so it is doubled here to tell it from the start
    // of an escape.
    if (c == '\\') {
      out += "\\\\";
    } else if (c < '!' || c > '~') {
      AppendHexByte(out, c);
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

namespace {
// Keeps its value from match to match; set it before TraceMatchStart, which reads it and does not
// reset it.
bool tracedOnline = false;
}  // namespace

void TraceMarkOnline(bool online) { tracedOnline = online; }

void TraceMatchStart() {
  tickCount = 0;
  // Told before the check for an open trace, so the listener hears the match with tracing off.
  if (listener != nullptr) listener->MatchStarted();
  if (!TraceEnabled()) return;
  const auto& m = MatchState;
  TraceWrite("match playto=" + std::to_string(m.PlayTo) + " speed=" + std::to_string(m.Speed) +
             " skill=" + std::to_string(m.CpuSkill) + " outs=" + std::to_string(m.WinnersOuts) +
             " sound=" + std::to_string(m.SoundOn) + " name=" + TraceEscape(m.PlayerName) +
             (m.TwoPlayers != 0 ? " players=2 name2=" + TraceEscape(m.SecondName) : "") +
             (tracedOnline ? " online=1" : ""));
}

void TraceTick() {
  // Counted before the line is written, so a match's first tick is n=1.
  ++tickCount;
  if (listener != nullptr) listener->Ticked();
  if (!TraceEnabled()) return;
  const auto& m = MatchState;
  TraceWrite("tick n=" + std::to_string(tickCount) + " t=" + std::to_string(GameClockMs()) +
             " human=" + Pair(m.HumanX, m.HumanY) + " cpu=" + Pair(m.CpuX, m.CpuY) + " ball=" + Pair(m.BallX, m.BallY) +
             " owner=" + std::to_string(m.BallOwner) + " score=" + Pair(m.HumanScore, m.CpuScore) +
             " step=" + std::to_string(m.CpuStep) + " budget=" + std::to_string(m.CpuShotBudget) +
             " pose=" + Pair(m.HumanPose, m.CpuPose));
}

void TraceShot(int side, int fromX, int fromY, int endX, int endY, int n, int roll, bool made, int points) {
  if (listener != nullptr) listener->ShotResolved();
  if (!TraceEnabled()) return;
  TraceWrite("shot side=" + std::to_string(side) + " from=" + Pair(fromX, fromY) + " end=" + Pair(endX, endY) +
             " n=" + std::to_string(n) + " roll=" + std::to_string(roll) + " made=" + (made ? "1" : "0") +
             " points=" + std::to_string(points));
}

// Unlike a shot, a steal is not passed to the listener.
void TraceSteal(int side) {
  if (!TraceEnabled()) return;
  const auto& m = MatchState;
  TraceWrite("steal side=" + std::to_string(side) + " human=" + Pair(m.HumanX, m.HumanY) +
             " cpu=" + Pair(m.CpuX, m.CpuY));
}

// Call while MatchState still holds the final score.
void TraceMatchEnd() {
  if (listener != nullptr) listener->MatchEnded();
  if (!TraceEnabled()) return;
  TraceWrite("end score=" + Pair(MatchState.HumanScore, MatchState.CpuScore));
}
