// A planted fault for the layer check: play reaching into the window host.
#pragma once
#include "host/sdl/host_sdl.h"
#include "play/court.h"
