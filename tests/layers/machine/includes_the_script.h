// A planted fault for the layer check: the machine knowing the script reader (the seam below it is allowed).
#pragma once
#include "machine/host.h"
#include "script/script_reader.h"
