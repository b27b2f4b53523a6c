// The match history's ear on the match events: the listener the program sets on the trace
// (state/match_listener.h). It hears every match start, tick and end (whether a trace is open or not),
// keeps the figures as they stand, and hands one whole line to the sink when a match ends, or when a
// match that never reached its end is over (the next match begins, or the program ends): that one was
// left. Nothing is heard while no sink is set (headless runs, the tests' and replays', keep no history).
#pragma once
#include <functional>
#include <string>

#include "state/match_listener.h"

// Where the lines go: the window's program appends them to history.tsv, the page to its storage.
void SetHistorySink(std::function<void(const std::string& line)> sink);
// The ear, for SetMatchListener: a match began (the number of players, the names and the settings are
// MatchState's then), a tick ended, the winning score was reached.
MatchListener& HistoryListener();
// Called once at the program's end, whatever way: a match still open is written as left.
void HistoryProgramEnds();
// Whether a match began and its line is not written yet (the page asks before it leaves one).
bool HistoryMatchOpen();
