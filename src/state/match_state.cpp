// The match state record.
#include "shell/match_state.h"

MatchStateRecord MatchState;

void ResetMatchStateForTest() { MatchState = MatchStateRecord{}; }
