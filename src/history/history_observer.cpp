// The match history's ear: the figures of the match as they stand, one line per match to the sink.
#include "history/history_observer.h"

#include <ctime>

#include "history/match_history.h"
#include "machine/platform.h"
#include "state/match_state.h"

namespace {
std::function<void(const std::string&)> historySink;
bool matchOpen = false;  // a match began and its line is not written yet
MatchRecord current;

// The figures of the match as MatchState holds them now.
void TakeFigures() {
  const auto& m = MatchState;
  for (int side = SideHuman; side <= SideCpu; ++side) {
    SideFigures& s = current.sides[static_cast<std::size_t>(side - 1)];
    s.score = side == SideHuman ? m.HumanScore : m.CpuScore;
    s.fieldGoalsMade = m.FieldGoals[side].Made;
    s.fieldGoalsTried = m.FieldGoals[side].Attempts;
    s.threesMade = m.Threes[side].Made;
    s.threesTried = m.Threes[side].Attempts;
    s.steals = m.Steals[side];
  }
}

void Write(MatchRecord::Result result) {
  matchOpen = false;
  current.result = result;
  if (historySink) historySink(HistoryLine(current));
}

// The ear on the trace's match events.
class HistoryEar final : public MatchListener {
 public:
  void MatchStarted() override;
  void Ticked() override;
  void MatchEnded() override;
};
HistoryEar ear;
}  // namespace

MatchListener& HistoryListener() { return ear; }

void HistoryEar::MatchStarted() {
  if (!historySink) return;
  if (matchOpen) Write(MatchRecord::Result::Left);  // the last one went to "Play Again ?" without an end
  const auto& m = MatchState;
  current = MatchRecord{};
  const std::time_t now = std::time(nullptr);
  const std::tm local = platform::LocalTime(now);
  char date[16], time[16];
  std::strftime(date, sizeof date, "%Y-%m-%d", &local);
  std::strftime(time, sizeof time, "%H:%M:%S", &local);
  current.date = date;
  current.time = time;
  // A game of two: the second player's name in the computer's place, and no skill played.
  const bool two = m.TwoPlayers != 0;
  current.players = two ? 2 : 1;
  current.names = {m.PlayerName, SecondSideName()};
  current.playTo = m.PlayTo;
  current.speed = m.Speed;
  current.skill = two ? 0 : m.CpuSkill;
  current.winnersOuts = m.WinnersOuts != 0;
  current.sound = m.SoundOn != 0;
  TakeFigures();
  matchOpen = true;
}

void HistoryEar::Ticked() {
  if (matchOpen) TakeFigures();
}

void HistoryEar::MatchEnded() {
  if (!matchOpen) return;
  TakeFigures();
  Write(current.sides[0].score > current.sides[1].score ? MatchRecord::Result::Won : MatchRecord::Result::Lost);
}

void HistoryProgramEnds() {
  if (matchOpen) Write(MatchRecord::Result::Left);
}

void SetHistorySink(std::function<void(const std::string& line)> sink) { historySink = std::move(sink); }

bool HistoryMatchOpen() { return matchOpen; }
