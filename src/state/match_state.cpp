// The match state record.
#include "state/match_state.h"

MatchStateRecord MatchState;

void ResetMatchStateForTest() { MatchState = MatchStateRecord{}; }
