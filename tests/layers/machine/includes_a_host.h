// A planted fault for the layer check: the machine reaching up into the hosts (the seam is its own).
#pragma once
#include "host/session_core.h"
#include "machine/host.h"
