// A planted fault for the layer check: the machine knowing the script reader (it knows only the seam).
#pragma once
#include "host/host.h"
#include "script/script_reader.h"
