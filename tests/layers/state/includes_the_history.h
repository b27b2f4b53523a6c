// A planted fault for the layer check: the game's state reaching up into the match history.
#pragma once
#include "history/match_history.h"
#include "state/match_state.h"
