// A planted fault for the layer check: the sprites reaching up into play (the state below is allowed).
#pragma once
#include "play/shot.h"
#include "state/match_state.h"
